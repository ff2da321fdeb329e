/*
 * Adds the combine subcommand: two required input QZ files and -o OUTPUT, with --open offered, run
 * through CombineQZFiles on the parsed paths.
 */
#include "cli/FileOpCommand.h"
#include "fileops/CombineQZFiles.h"

namespace rv::cli {

void AddCombineCommand(CLI::App& app, Action& action)
{
    auto args = std::make_shared<FileOpArgs>();
    AddFileOpCommand(app, action, {"combine", "Combine the systems of two QZ files with the same times side by side", 2, true},
                     args, [args](const RunContext& ctx) { return CombineQZFiles(args->paths, ctx); });
}

} // namespace rv::cli
