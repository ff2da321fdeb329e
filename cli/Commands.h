#pragma once
// Each qztool subcommand adds itself to the parser and, when chosen, sets the
// action that main() runs. An action returns the exit status.
#include <CLI/CLI.hpp>

#include <functional>

namespace rv::cli {

using Action = std::function<int()>;

// Exit statuses.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;
// A run stopped by a signal (SIGINT, SIGTERM, SIGHUP) exits 128 + its number,
// as the shell counts it: 130, 143, 129.
inline constexpr int ExitBySignal = 128;

void AddInfoCommand(CLI::App& app, Action& action);
void AddMakeCommand(CLI::App& app, Action& action);
// The six file operations, one subcommand each.
void AddFileOpCommands(CLI::App& app, Action& action);
void AddImportCommand(CLI::App& app, Action& action);
void AddStatsCommand(CLI::App& app, Action& action);

} // namespace rv::cli
