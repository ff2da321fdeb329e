// qztool: the file operations of RE Vedudod for scripts and clusters.
#include "cli/Commands.h"
#include "cli/TerminalFrontEnd.h"
#include "common/FailureText.h"

#include <exception>
#include <string_view>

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
        const int code = app.exit(e);
        return code == 0 ? 0 : rv::cli::ExitUsage;
    }
    if (!action)
        return rv::cli::ExitUsage;
    // The one place that decides the exit status of what escaped a command,
    // whatever it was: the message both programs give for it, and status 1.
    try {
        return action();
    } catch (...) {
        rv::cli::TerminalNotices notices;
        rv::ReportFailure(notices, std::current_exception());
    }
    return rv::cli::ExitFailed;
}
