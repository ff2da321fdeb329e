// qztool's subcommands of the six file operations, one per row of the
// operation table: the inputs, -o OUTPUT, --quiet, and --open where the
// operation hands its output to the desktop. Picking scenes and molecules
// take the dialogs' answers as options; connecting takes any number of inputs.
#include "cli/Commands.h"
#include "cli/RunCommand.h"
#include "fileops/ConnectQZFiles.h"
#include "fileops/MoleculeList.h"
#include "fileops/RunFileOperation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rv::cli {
namespace {

struct FileOpArgs {
    FileOpPaths paths;
    std::vector<std::string> connected;  // connecting: every input, earliest first
    bool asOneRun = false;
    // The dialogs' texts go to the core as typed, so a bad one gets the core's conversion message.
    std::optional<std::string> from, to, step;
    std::optional<std::string> select;
    RunOptions options;
};

void AddInputs(CLI::App& command, const FileOperationFacts& facts, FileOpArgs& args)
{
    if (facts.operation == FileOperation::Connect) {
        command.add_option("inputs", args.connected, "Input QZ files, earliest first")->required()->expected(2, -1);
    } else if (facts.inputs == 2) {
        command.add_option("input1", args.paths.input1, "Input 1 QZ file")->required();
        command.add_option("input2", args.paths.input2, "Input 2 QZ file")->required();
    } else {
        command.add_option("input", args.paths.input1, "Input QZ file")->required();
    }
    command.add_option("-o,--output", args.paths.output, "Output file")->required();
}

// The dialogs' answers of picking scenes and molecules; connecting's treatment of unused bonds.
void AddOperationOptions(CLI::App& command, FileOperation operation, FileOpArgs& args)
{
    switch (operation) {
    case FileOperation::Connect:
        command.add_flag("--as-one-run", args.asOneRun,
                         "The inputs are parts of one position file made with make --scenes: give their unused bond "
                         "records the atom numbers one run would have left in them");
        break;
    case FileOperation::PickUpScenes:
        command.add_option("--from", args.from, "First scene to pick (default 1)");
        command.add_option("--to", args.to, "Last scene that may be picked (default NScene)");
        command.add_option("--step", args.step, "Pick every Step-th scene (default 1)");
        break;
    case FileOperation::PickUpMolecules:
        command.add_option("--select", args.select, "Molecules to keep, e.g. 2,4-6,9 (default 1-NMol)");
        break;
    default:
        break;
    }
}

// The dialogs answered by the options, or by their defaults.
FileOperationDialogs Answers(const FileOpArgs& args)
{
    return {[&args](const TQZHeader& h) {
                return std::optional<SceneRangeTexts>(SceneRangeTexts{
                    args.from.value_or("1"), args.to.value_or(std::to_string(h.NScene)), args.step.value_or("1")});
            },
            [&args](const TQZHeader& h) { return std::optional<std::string>(args.select.value_or(AllMoleculesList(h.NMol))); }};
}

std::vector<const std::string*> PathArguments(const FileOperationFacts& facts, const FileOpArgs& args)
{
    std::vector<const std::string*> paths;
    if (facts.operation == FileOperation::Connect) {
        for (const std::string& input : args.connected)
            paths.push_back(&input);
    } else {
        paths.push_back(&args.paths.input1);
        if (facts.inputs == 2)
            paths.push_back(&args.paths.input2);
    }
    paths.push_back(&args.paths.output);
    return paths;
}

RunOutcome Run(FileOperation operation, const FileOpArgs& args, const RunContext& ctx)
{
    if (operation == FileOperation::Connect)
        return ConnectQZFiles(args.connected, args.paths.output, ctx,
                              args.asOneRun ? UnusedBonds::AsOneRun : UnusedBonds::AsRead);
    return RunFileOperation(operation, args.paths, Answers(args), ctx);
}

} // namespace

void AddFileOpCommands(CLI::App& app, Action& action)
{
    for (const FileOperationFacts& facts : FileOperationTable) {
        auto args = std::make_shared<FileOpArgs>();
        CLI::App* command = app.add_subcommand(std::string(facts.command), std::string(facts.summary));
        AddInputs(*command, facts, *args);
        AddRunOptions(*command, args->options, facts.opensOutput);
        AddOperationOptions(*command, facts.operation, *args);
        command->callback([&facts, args, &action] {
            action = [&facts, args] {
                if (RefuseEmptyPaths(PathArguments(facts, *args)))
                    return ExitUsage;
                return RunOperation(args->options,
                                    [&](const RunContext& ctx) { return Run(facts.operation, *args, ctx); });
            };
        });
    }
}

} // namespace rv::cli
