/*
 * Adds the scenes subcommand on the shared file-operation command. The --from, --to and --step
 * options answer the core's scene-range dialog in place of a window. Any option that is not given
 * takes its default from the file's header when the dialog is asked.
 */
#include "cli/FileOpCommand.h"
#include "fileops/PickUpScenes.h"

#include <optional>

namespace rv::cli {

void AddScenesCommand(CLI::App& app, Action& action)
{
    // The texts go to the core as typed, so a bad one gets the core's conversion message.
    struct RangeOptions {
        std::optional<std::string> from, to, step;
    };
    auto args = std::make_shared<FileOpArgs>();
    // Shared so that the dialog lambda, made before parsing, reads the texts CLI11 stores later.
    auto range = std::make_shared<RangeOptions>();
    // Fills in the missing texts; for example, only --step 2 on a file of 10 scenes gives "1",
    // "10", "2".
    const auto dialog = [range](const TQZHeader& h) {
        return std::optional<SceneRangeTexts>(SceneRangeTexts{range->from.value_or("1"),
                                                              range->to.value_or(std::to_string(h.NScene)),
                                                              range->step.value_or("1")});
    };
    CLI::App* command =
        AddFileOpCommand(app, action, {"scenes", "Pick up every Step-th scene from From to To", 1, true}, args,
                         [args, dialog](const RunContext& ctx) { return PickUpScenes(args->paths, dialog, ctx); });
    command->add_option("--from", range->from, "First scene to pick (default 1)");
    command->add_option("--to", range->to, "Last scene that may be picked (default NScene)");
    command->add_option("--step", range->step, "Pick every Step-th scene (default 1)");
}

} // namespace rv::cli
