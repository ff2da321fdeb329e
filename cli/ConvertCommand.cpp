/*
 * Adds the convert subcommand, which rewrites one QZ file in the other width through
 * ConvertQZWidth; the input and -o OUTPUT are required, --open is offered, and an empty path gives
 * ExitUsage.
 */
#include "cli/Commands.h"
#include "cli/RunCommand.h"
#include "fileops/ConvertQZWidth.h"

#include <memory>

namespace rv::cli {

void AddConvertCommand(CLI::App& app, Action& action)
{
    struct Args {
        FileOpPaths paths;
        RunOptions options;
    };
    // Shared so that the parser's bound fields and the action, which captures this pointer by
    // value, live on after this function returns.
    auto args = std::make_shared<Args>();
    CLI::App* command = app.add_subcommand("convert", "Rewrite a QZ file in the other width (QZ16 <-> QZ32)");
    command->add_option("input", args->paths.input1, "Input QZ file")->required();
    command->add_option("-o,--output", args->paths.output, "Output QZ file")->required();
    AddRunOptions(*command, args->options, true);
    command->callback([args, &action] {
        action = [args] {
            if (RefuseEmptyPaths({&args->paths.input1, &args->paths.output}))
                return ExitUsage;
            return RunOperation(args->options, [args](const RunContext& ctx) { return ConvertQZWidth(args->paths, ctx); });
        };
    });
}

} // namespace rv::cli
