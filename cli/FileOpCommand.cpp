/*
 * Builds a file-operation subcommand from a shape: one or two required inputs according to
 * shape.inputs, a required -o OUTPUT, the run options, and a callback that sets the action. The
 * action refuses empty paths with ExitUsage and otherwise hands `run` to RunOperation.
 */
#include "cli/FileOpCommand.h"

#include <vector>

namespace rv::cli {

CLI::App* AddFileOpCommand(CLI::App& app, Action& action, const FileOpCommandShape& shape,
                           std::shared_ptr<FileOpArgs> args, std::function<RunOutcome(const RunContext&)> run)
{
    CLI::App* command = app.add_subcommand(shape.name, shape.description);
    std::vector<const std::string*> paths;
    // Any count other than 2 gets the single-input form.
    if (shape.inputs == 2) {
        command->add_option("input1", args->paths.input1, "Input 1 QZ file")->required();
        command->add_option("input2", args->paths.input2, "Input 2 QZ file")->required();
        paths = {&args->paths.input1, &args->paths.input2};
    } else {
        command->add_option("input", args->paths.input1, "Input QZ file")->required();
        paths = {&args->paths.input1};
    }
    command->add_option("-o,--output", args->paths.output, "Output file")->required();
    paths.push_back(&args->paths.output);
    AddRunOptions(*command, args->options, shape.canOpen);
    // paths points into *args, which the captured shared pointer keeps alive for as long as the
    // action exists.
    command->callback([args, paths, run = std::move(run), &action] {
        action = [args, paths, run] {
            if (RefuseEmptyPaths(paths))
                return ExitUsage;
            return RunOperation(args->options, run);
        };
    });
    return command;
}

} // namespace rv::cli
