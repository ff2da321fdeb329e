// qztool import: a simulation trajectory as a position file and a setup file
// that reads its head, for `qztool make OUT.dat --setup OUT.ini` or the desktop.
#include "cli/Commands.h"
#include "cli/ImportOptions.h"
#include "cli/RunCommand.h"
#include "common/Paths.h"
#include "import/ImportToPositionFile.h"

#include <memory>

namespace rv::cli {
namespace {

// CLI11 fills this while parsing and the deferred action reads it later, so it is held in a
// shared_ptr that both lambdas capture.
struct ImportCommandArgs {
    std::string input;
    std::string output;
    // "auto" leaves the choice to ChooseFormat; AddFormatOption limits the text to the format
    // table's names or auto.
    std::string format = "auto";
    ImportArgs import;
    RunOptions options;
};

} // namespace

void AddImportCommand(CLI::App& app, Action& action)
{
    auto args = std::make_shared<ImportCommandArgs>();
    CLI::App* command = app.add_subcommand(
        "import", "Write a LAMMPS dump, XYZ or .gro trajectory as a position file with its setup file");
    command->add_option("input", args->input, "Trajectory file")->required();
    command->add_option("-o,--output", args->output, "Output position file (default: INPUT as .dat)");
    AddFormatOption(*command, "--format", args->format, "Trajectory format:");
    AddImportOptions(*command, args->import);
    AddRunOptions(*command, args->options, false);
    // The callback only stores the work in action; the import itself runs when action is called
    // after parsing.
    command->callback([args, &action] {
        action = [args] {
            // With no -o, the output is the input path with its extension changed to .dat.
            if (args->output.empty())
                args->output = ChangeFileExtension(args->input, ".dat");
            // Only the input needs checking here: an empty output was replaced just above.
            if (RefuseEmptyPaths({&args->input}))
                return ExitUsage;
            // Format choice, opening and writing all run inside RunOperation, so whatever they
            // throw goes on to main.
            return RunOperation(args->options, [&](const RunContext& ctx) {
                const TrajectoryFormat& format = ChooseFormat(args->input, args->format);
                ImportedTrajectory trajectory = OpenImported(args->input, format, args->import);
                return ImportToPositionFile(trajectory, args->output, ctx);
            });
        };
    });
}

} // namespace rv::cli
