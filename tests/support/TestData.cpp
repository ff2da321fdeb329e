/*
 * Builds test file paths from the TEST_DATA_DIR and EXAMPLES_DIR macros, so they do not depend on
 * the folder the tests run from.
 */
#include "tests/support/TestData.h"

#include <filesystem>

namespace rv::test {

std::string ImportFixture(const std::string& name)
{
    return (std::filesystem::path(TEST_DATA_DIR) / "import" / name).string();
}

std::string ExampleFile(const std::string& name)
{
    return (std::filesystem::path(EXAMPLES_DIR) / name).string();
}

std::string ExampleGoldenFile()
{
    return (std::filesystem::path(TEST_DATA_DIR) / "example-golden.txt").string();
}

} // namespace rv::test
