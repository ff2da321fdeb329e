// qztool connect: two or more QZ files, each going on where the one before
// it stops, joined into one.
#include "cli/Commands.h"
#include "cli/RunCommand.h"
#include "fileops/ConnectQZFiles.h"

#include <memory>
#include <string>
#include <vector>

namespace rv::cli {

namespace {

struct ConnectArgs {
    std::vector<std::string> inputs;
    std::string output;
    bool asOneRun = false;
    RunOptions options;
};

} // namespace

void AddConnectCommand(CLI::App& app, Action& action)
{
    // Held by a shared pointer that both lambdas below capture by value, so the fields the parser
    // fills outlive this function and are still there when the action runs.
    auto args = std::make_shared<ConnectArgs>();
    CLI::App* command = app.add_subcommand(
        "connect", "Connect QZ files of which each goes on where the one before it stops (the first scene of each "
                   "later file is the last of the one before)");
    // expected(2, -1) asks for at least two inputs with no upper bound, so a lone input is
    // rejected by the parser itself.
    command->add_option("inputs", args->inputs, "Input QZ files, earliest first")->required()->expected(2, -1);
    command->add_option("-o,--output", args->output, "Output file")->required();
    command->add_flag("--as-one-run", args->asOneRun,
                      "The inputs are parts of one position file made with make --scenes: give their unused bond "
                      "records the atom numbers one run would have left in them");
    AddRunOptions(*command, args->options, true);
    // Runs only when connect is chosen, and only sets the action, so the work happens when main()
    // runs it after parsing.
    command->callback([args, &action] {
        action = [args] {
            // Every input and the output are checked together; any empty one returns ExitUsage
            // before the operation starts.
            std::vector<const std::string*> paths;
            for (const std::string& input : args->inputs)
                paths.push_back(&input);
            paths.push_back(&args->output);
            if (RefuseEmptyPaths(paths))
                return ExitUsage;
            return RunOperation(args->options, [&](const RunContext& ctx) {
                // Without --as-one-run, unused bond records keep what was read from each input.
                return ConnectQZFiles(args->inputs, args->output, ctx,
                                      args->asOneRun ? UnusedBonds::AsOneRun : UnusedBonds::AsRead);
            });
        };
    });
}

} // namespace rv::cli
