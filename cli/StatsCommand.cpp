#include "cli/Commands.h"
#include "qzformat/QZSceneFile.h"
#include "viewer/core/SceneStats.h"

#include <fmt/format.h>

#include <bitset>
#include <memory>
#include <string>
#include <vector>

namespace rv::cli {
namespace {

// One scene's counts kept for printing: the atom codes only where present,
// so the rows stay small however many scenes there are.
struct Row {
    int scene;
    double time;
    std::array<std::int64_t, 4> bonds;
    std::vector<view::CodeCount> codes;
};

void PrintRows(const std::vector<Row>& rows, const std::bitset<256>& codesSeen, bool csv)
{
    std::vector<std::string> columns = {"scene", "time", "bonds_1_1", "bonds_1_2", "bonds_2_2", "bonds_other"};
    for (int c = 0; c < 256; ++c)
        if (codesSeen[static_cast<std::size_t>(c)])
            columns.push_back(fmt::format("atoms_{}", c));
    const auto line = [csv](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i)
            text += csv ? fmt::format("{}{}", i ? "," : "", cells[i]) : fmt::format("{}{:>12}", i ? " " : "", cells[i]);
        fmt::print("{}\n", text);
    };
    line(columns);
    for (const Row& row : rows) {
        std::vector<std::string> cells = {fmt::format("{}", row.scene), fmt::format("{}", row.time)};
        for (std::int64_t n : row.bonds)
            cells.push_back(fmt::format("{}", n));
        std::size_t next = 0;
        for (int c = 0; c < 256; ++c) {
            if (!codesSeen[static_cast<std::size_t>(c)])
                continue;
            std::int64_t n = 0;
            if (next < row.codes.size() && row.codes[next].code == c)
                n = row.codes[next++].count;
            cells.push_back(fmt::format("{}", n));
        }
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
            try {
                QZSceneFile file(args->input);
                std::vector<Row> rows;
                std::bitset<256> codesSeen;
                view::ForEachSceneStats(file, [&](const view::SceneStats& s) {
                    rows.push_back({s.scene, s.time, s.bonds, view::CodesPresent(s)});
                    for (const view::CodeCount& c : rows.back().codes)
                        codesSeen.set(c.code);
                    return true;
                });
                PrintRows(rows, codesSeen, args->csv);
                if (!file.complete())
                    fmt::print(stderr, "{}: {} of the {} scenes its header announces are complete.\n", args->input,
                               file.completeScenes(), file.header().NScene);
                return ExitDone;
            } catch (const std::exception& e) {
                fmt::print(stderr, "{}\n", e.what());
                return ExitFailed;
            }
        };
    });
}

} // namespace rv::cli
