/*
 * Adds the stats subcommand, which prints per-scene counts of bond records by kind and of atoms by
 * colour code. The action refuses paths that are not regular files, then reads every scene through
 * ForEachSceneStats into a StatsSeries. PrintSeries writes that series as an aligned table or as
 * CSV. A file with fewer complete scenes than its header announces still prints its rows, followed
 * by a notice.
 */
#include "cli/Commands.h"
#include "cli/TerminalFrontEnd.h"
#include "common/PrintableText.h"
#include "qzformat/QZSceneFile.h"
#include "viewer/core/SceneStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rv::cli {
namespace {

void PrintSeries(const view::StatsSeries& series, bool csv)
{
    // Fixed columns come first, then one atoms_ column for each colour code in the series.
    std::vector<std::string> columns = {"scene", "time", "bonds_1_1", "bonds_1_2", "bonds_2_2", "bonds_other"};
    for (const auto& [code, counts] : series.atoms)
        columns.push_back(fmt::format("atoms_{}", code));
    // The table's columns are as wide as their names, at least 8.
    const auto line = [csv, &columns](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i)
            text += csv ? fmt::format("{}{}", i ? "," : "", cells[i])
                        : fmt::format("{}{:>{}}", i ? " " : "", cells[i], std::max<std::size_t>(columns[i].size(), 8));
        fmt::print("{}\n", text);
    };
    line(columns);
    for (std::size_t i = 0; i < series.size(); ++i) {
        // The cells must follow the column order above: scene, time, the bond kinds, then the atom
        // codes.
        std::vector<std::string> cells = {fmt::format("{}", series.scene[i]), fmt::format("{}", series.time[i])};
        for (const auto& kind : series.bonds)
            cells.push_back(fmt::format("{}", kind[i]));
        for (const auto& [code, counts] : series.atoms)
            cells.push_back(fmt::format("{}", series.atomCount(code, i)));
        line(cells);
    }
}

} // namespace

void AddStatsCommand(CLI::App& app, Action& action)
{
    struct Args {
        std::string input;
        bool csv = false;
    };
    auto args = std::make_shared<Args>();
    CLI::App* command = app.add_subcommand(
        "stats", "Count used bond records by kind (1-1, 1-2, 2-2, other) and atoms by colour code, one row per scene");
    command->add_option("input", args->input, "QZ file")->required();
    command->add_flag("--csv", args->csv, "Print comma-separated values");
    command->callback([args, &action] {
        action = [args] {
            // Each scene is read at its place in the file, which a pipe has not.
            std::error_code ec;
            const auto type = std::filesystem::status(args->input, ec).type();
            // A missing file passes this check, so that QZSceneFile reports it in the usual way
            // through main.
            if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found) {
                PrintMessage(fmt::format("{} is not a regular file: stats reads each scene at its place in the file.",
                                         QuotedPath(args->input)));
                return ExitFailed;
            }
            // A file that cannot be read is reported by main().
            QZSceneFile file(args->input);
            view::StatsSeries series;
            // Every scene's stats are gathered before anything is printed, so the header row comes
            // before any data row.
            view::ForEachSceneStats(file, [&](const view::SceneStats& s) {
                series.add(s);
                return true;
            });
            PrintSeries(series, args->csv);
            // The table holds only the complete scenes, and the command still exits as done.
            if (!file.complete())
                PrintMessage(fmt::format("{}: {} of the {} scene{} its header announces {} complete.",
                                         QuotedPath(args->input), file.completeScenes(), file.header().NScene,
                                         file.header().NScene == 1 ? "" : "s",
                                         file.completeScenes() == 1 ? "is" : "are"));
            return ExitDone;
        };
    });
}

} // namespace rv::cli
