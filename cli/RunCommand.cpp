#include "cli/RunCommand.h"

#include "cli/Commands.h"
#include "common/Errors.h"

#include <fmt/format.h>

#include <new>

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
            fmt::print(stderr, "A path argument is empty.\n");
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
    try {
        switch (operation(ctx)) {
        case RunOutcome::Done:
            return ExitDone;
        case RunOutcome::Nothing:
            return ExitUsage;
        case RunOutcome::Stopped:
            if (TerminalProgress::interrupted()) {
                fmt::print(stderr, "Stopped; the output keeps the complete scenes written.\n");
                return ExitInterrupted;
            }
            return ExitFailed;
        }
    } catch (const Refusal& e) {
        notices.message(e.what());
    } catch (const ConversionError& e) {
        notices.error(e.what());
    } catch (const FileError& e) {
        notices.error(e.what());
    } catch (const std::bad_alloc&) {
        notices.error("Not enough memory for one scene of this file.");
    }
    return ExitFailed;
}

} // namespace rv::cli
