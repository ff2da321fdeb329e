#pragma once
// The trajectory fixtures of tests/data/import and small helpers over them.
#include "import/OpenTrajectory.h"

#include <filesystem>
#include <string>

namespace rv::test {

inline std::string ImportFixture(const std::string& name)
{
    return (std::filesystem::path(IMPORT_FIXTURE_DIR) / name).string();
}

} // namespace rv::test
