// qztool: the file operations of RE Vedudod for scripts and clusters.
#include "cli/Commands.h"
#include "cli/TerminalFrontEnd.h"
#include "common/FailureText.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string_view>
#include <system_error>

namespace {

// What escaped a command, as both programs say it.
void ReportFailure()
{
    rv::cli::TerminalNotices notices;
    rv::ReportFailure(notices, std::current_exception());
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"qztool: make and process QZ trajectory files"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "qztool (RE Vedudod) " REVEDUDOD_VERSION);
    rv::cli::Action action;
    rv::cli::AddInfoCommand(app, action);
    rv::cli::AddMakeCommand(app, action);
    rv::cli::AddFileOpCommands(app, action);
    rv::cli::AddImportCommand(app, action);
    rv::cli::AddStatsCommand(app, action);
    // CLI11 takes "--mask=" for a plain --mask; an empty file name is a usage error.
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
        if (std::string_view(argv[i]) == "--mask=") {
            rv::cli::PrintMessage("--mask= names no file: write --mask=FILE, or --mask for mask.dat beside POS.");
            return rv::cli::ExitUsage;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 has exit codes of its own; qztool keeps 2 for usage errors.
        errno = 0;
        const int code = app.exit(e);
        return rv::cli::FinishStandardOutput(code == 0 ? 0 : rv::cli::ExitUsage, errno);
    }
    if (!action)
        return rv::cli::ExitUsage;
    // The one place that decides the exit status of what escaped a command,
    // whatever it was: the message both programs give for it, and status 1.
    int status = rv::cli::ExitFailed;
    int outputError = 0;
    try {
        status = action();
    } catch (const std::system_error& e) {
        // fmt's write to standard output failed: told once, below.
        if (std::ferror(stdout))
            outputError = e.code().value();
        else
            ReportFailure();
    } catch (...) {
        ReportFailure();
    }
    return rv::cli::FinishStandardOutput(status, outputError);
}
