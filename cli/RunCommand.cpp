#include "cli/RunCommand.h"

#include "cli/Commands.h"
#include "common/PrintableText.h"

#include <fmt/format.h>

#include <cstring>

namespace rv::cli {

void AddRunOptions(CLI::App& command, RunOptions& options, bool canOpen)
{
    command.add_flag("--quiet,-q", options.quiet, "No progress line");
    if (canOpen)
        command.add_flag("--open", options.open, "Hand the finished output to the desktop");
}

bool RefuseEmptyPaths(const std::vector<const std::string*>& paths)
{
    for (const std::string* path : paths) {
        if (path->empty()) {
            PrintMessage("A path argument is empty.");
            return true;
        }
        // "-o=x.qz" reaches us as "=x.qz": a name nobody means.
        if (path->front() == '=') {
            PrintMessage(fmt::format("The path {} begins with \"=\"; write -o FILE or --output=FILE.",
                                     QuotedPath(*path)));
            return true;
        }
    }
    return false;
}

namespace {

// "Stopped by SIGTERM; "x.qz" keeps the 3 complete scenes written."
std::string StopMessage(int signal, std::string kept)
{
    const std::string name = sigabbrev_np(signal) ? fmt::format("SIG{}", sigabbrev_np(signal)) : "a signal";
    if (kept.empty())
        return fmt::format("Stopped by {}.", name);
    // The sentence goes on after the semicolon.
    if (kept.front() >= 'A' && kept.front() <= 'Z')
        kept.front() = static_cast<char>(kept.front() - 'A' + 'a');
    return fmt::format("Stopped by {}; {}", name, kept);
}

} // namespace

int RunOperation(const RunOptions& options, const std::function<RunOutcome(const RunContext&)>& operation)
{
    TerminalProgress progress(options.quiet);
    TerminalShell shell(options.open);
    TerminalNotices notices;
    const RunContext ctx{progress, shell, notices};
    // What a run throws goes on to main, which reports every failure alike.
    switch (operation(ctx)) {
    case RunOutcome::Done:
        return ExitDone;
    case RunOutcome::Nothing:
        return ExitUsage;
    case RunOutcome::Stopped:
        if (const int signal = TerminalProgress::stopSignal(); signal != 0) {
            PrintMessage(StopMessage(signal, progress.kept()));
            return ExitBySignal + signal;
        }
        return ExitFailed;
    }
    return ExitFailed;
}

} // namespace rv::cli
