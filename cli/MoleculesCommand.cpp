/*
 * Adds the molecules subcommand on the shared file-operation command. The --select text stands in
 * for the answer to the core's molecule-choice dialog.
 */
#include "cli/FileOpCommand.h"
#include "fileops/MoleculeList.h"
#include "fileops/PickUpMolecules.h"

#include <optional>

namespace rv::cli {

void AddMoleculesCommand(CLI::App& app, Action& action)
{
    auto args = std::make_shared<FileOpArgs>();
    // Shared so that the dialog lambda, made before parsing, sees the value CLI11 writes later.
    auto select = std::make_shared<std::optional<std::string>>();
    // Answers with the --select text, or, when it is absent, with the list of every molecule from
    // the header's NMol.
    const auto dialog = [select](const TQZHeader& h) {
        return std::optional<std::string>(select->value_or(AllMoleculesList(h.NMol)));
    };
    CLI::App* command =
        AddFileOpCommand(app, action, {"molecules", "Pick up the listed molecules from a QZ file", 1, true}, args,
                         [args, dialog](const RunContext& ctx) { return PickUpMolecules(args->paths, dialog, ctx); });
    command->add_option("--select", *select, "Molecules to keep, e.g. 2,4-6,9 (default 1-NMol)");
}

} // namespace rv::cli
