#pragma once
// The hand-off's programs started with posix_spawn, for a program that ends
// soon after it has started them (a started program is not waited for).
#include "common/ViewerHandOff.h"

#include <string>

namespace rv {

class SpawnLauncher : public Launcher {
public:
    std::optional<std::string> ask(const std::vector<std::string>& command) override;
    bool start(const std::vector<std::string>& command) override;
};

// The folder of the running program's file.
std::string RunningProgramFolder();

} // namespace rv
