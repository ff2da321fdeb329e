/*
 * Registers the topos subcommand; its action passes the parsed paths and the run context to
 * WritePositionFile.
 */
#include "cli/FileOpCommand.h"
#include "fileops/WritePositionFile.h"

namespace rv::cli {

void AddToposCommand(CLI::App& app, Action& action)
{
    auto args = std::make_shared<FileOpArgs>();
    AddFileOpCommand(app, action, {"topos", "Write the coordinates of a QZ file back out as a position file", 1, false},
                     args, [args](const RunContext& ctx) { return WritePositionFile(args->paths, ctx); });
}

} // namespace rv::cli
