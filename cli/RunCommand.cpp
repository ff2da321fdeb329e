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
            PrintMessage(fmt::format("Stopped by {}; the output keeps the complete scenes written.",
                                     sigabbrev_np(signal) ? fmt::format("SIG{}", sigabbrev_np(signal)) : "a signal"));
            return ExitBySignal + signal;
        }
        return ExitFailed;
    }
    return ExitFailed;
}

} // namespace rv::cli
