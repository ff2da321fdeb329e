#pragma once
// Runs a core operation for a subcommand and turns its outcome or its
// exception into qztool's messages and exit status.
#include "cli/TerminalFrontEnd.h"
#include "common/RunContext.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace rv::cli {

struct RunOptions {
    bool quiet = false;
    bool open = false;
};

// Adds --quiet and --open to a subcommand.
void AddRunOptions(CLI::App& command, RunOptions& options, bool canOpen);

// An empty path argument is a usage error: the core would silently do nothing.
bool RefuseEmptyPaths(const std::vector<const std::string*>& paths);

// Runs a core operation with the terminal's progress, shell and notices and
// gives the exit status of how it ended; what it throws goes on to main.
int RunOperation(const RunOptions& options, const std::function<RunOutcome(const RunContext&)>& operation);

} // namespace rv::cli
