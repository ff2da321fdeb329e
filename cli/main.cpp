// qztool: the file operations of RE Vedudod for scripts and clusters.
#include "cli/Commands.h"

#include <fmt/format.h>

int main(int argc, char** argv)
{
    CLI::App app{"qztool: make and process QZ trajectory files"};
    app.require_subcommand(1);
    rv::cli::Action action;
    rv::cli::AddInfoCommand(app, action);
    rv::cli::AddConvertCommand(app, action);
    rv::cli::AddMakeCommand(app, action);
    rv::cli::AddConnectCommand(app, action);
    rv::cli::AddCombineCommand(app, action);
    rv::cli::AddScenesCommand(app, action);
    rv::cli::AddMoleculesCommand(app, action);
    rv::cli::AddToposCommand(app, action);
    rv::cli::AddImportCommand(app, action);
    rv::cli::AddStatsCommand(app, action);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 has exit codes of its own; qztool keeps 2 for usage errors.
        const int code = app.exit(e);
        return code == 0 ? 0 : rv::cli::ExitUsage;
    }
    return action ? action() : rv::cli::ExitUsage;
}
