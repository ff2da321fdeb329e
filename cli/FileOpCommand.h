#pragma once
// The shape every file-operation subcommand shares: one or two input paths,
// -o OUTPUT, --quiet (and --open where the output is handed to the desktop).
#include "cli/Commands.h"
#include "cli/RunCommand.h"
#include "runframe/RunFrame.h"

#include <functional>
#include <memory>
#include <string>

namespace rv::cli {

struct FileOpArgs {
    FileOpPaths paths;
    RunOptions options;
};

struct FileOpCommandShape {
    std::string name;
    std::string description;
    int inputs;    // 1 or 2
    bool canOpen;  // the operation hands its output to the desktop
};

// Adds the subcommand; when it is chosen, empty paths are a usage error and
// otherwise `run` goes under RunOperation. Returns it for further options.
CLI::App* AddFileOpCommand(CLI::App& app, Action& action, const FileOpCommandShape& shape,
                           std::shared_ptr<FileOpArgs> args, std::function<RunOutcome(const RunContext&)> run);

} // namespace rv::cli
