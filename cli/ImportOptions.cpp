/*
 * Registers the trajectory import options on a CLI11 command and turns their parsed texts into an
 * opened ImportedTrajectory. AddImportOptions binds the options to an ImportArgs and keeps the
 * --box option pointer in it. OpenImported runs after parsing: it checks --dt, parses the box text
 * only when --box was given, and opens the file through the chosen format's open function.
 * ParseBox and StepFormats serve those two steps.
 */
#include "cli/ImportOptions.h"

#include "common/Errors.h"
#include "common/TextToNumber.h"

#include <fmt/format.h>

namespace rv::cli {
namespace {

// Splits "LX,LY,LZ" at its commas; for example, "10,12.5,8" gives {10, 12.5, 8}.
std::array<double, 3> ParseBox(const std::string& text)
{
    std::array<double, 3> box{};
    std::string_view rest = text;
    for (int axis = 0; axis < 3; ++axis) {
        const std::size_t comma = rest.find(',');
        // The first two lengths must be followed by a comma and the last must not. "1,2" fails at
        // the second axis, and "1,2,3,4" fails at the third.
        if ((axis < 2) == (comma == std::string_view::npos))
            throw Refusal(fmt::format("--box {}: expected three lengths LX,LY,LZ.", text));
        box[axis] = StrToFloat(rest.substr(0, comma));
        // Written as a negation so that NaN is refused along with zero and negative lengths.
        if (!(box[axis] > 0))
            throw Refusal(fmt::format("--box {}: every length must be positive.", text));
        // After the last length the whole rest is dropped; otherwise the length and its comma are.
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
    return box;
}

// The formats whose frames carry steps, for the help of --dt.
std::string StepFormats()
{
    std::string names;
    // Collects the names of formats whose frame times are step counts, separated by commas.
    for (const TrajectoryFormat& f : TrajectoryFormats())
        if (f.timesAreSteps)
            names += (names.empty() ? "" : ", ") + std::string(f.name);
    return names;
}

} // namespace

CLI::Option* AddFormatOption(CLI::App& command, const std::string& name, std::string& format,
                             const std::string& description)
{
    std::vector<std::string> names;
    for (const TrajectoryFormat& f : TrajectoryFormats())
        names.emplace_back(f.name);
    // "auto" goes after the table's names so that IsMember accepts it too.
    names.emplace_back("auto");
    return command.add_option(name, format, fmt::format("{} {} (auto: from the content)", description, FormatChoices()))
        ->check(CLI::IsMember(names));
}

std::vector<CLI::Option*> AddImportOptions(CLI::App& command, ImportArgs& args)
{
    // The option pointer is kept because OpenImported uses its count to tell whether --box was
    // given at all.
    args.boxOption = command.add_option("--box", args.box, "Box LX,LY,LZ for files that give none");
    // Every option is returned so that the caller can attach conditions to each; make marks them
    // as needing --from.
    return {
        command.add_option("--group1", args.options.group1,
                           "First group (coloured by bonds): type:LIST, element:LIST, resname:LIST or id:LIST "
                           "(default: every atom)"),
        command.add_flag("--molecules", args.options.molecules,
                         "Each molecule (LAMMPS mol, .gro residue) is one QZ molecule"),
        command.add_flag("--sorted", args.options.sorted,
                         "A LAMMPS dump without ids lists the atoms in the same order in every frame "
                         "(dump_modify sort id, or one process)"),
        command.add_flag("--renumber", args.options.renumber,
                         "Frames not evenly spaced in time become scenes 1, 2, ... at Time0 + (k - 1) x Dt, Time0 "
                         "and Dt from the first two frames (default: refused)"),
        command.add_option("--dt", args.options.dt,
                           fmt::format("Time of one step ({}), or between frames that carry no time (default 1)",
                                       StepFormats())),
        args.boxOption,
        command.add_option("--scale", args.options.scale, "Factor for lengths (10: nm to Angstrom)"),
    };
}

ImportedTrajectory OpenImported(const std::string& path, const TrajectoryFormat& format, const ImportArgs& args,
                                FramesMade made)
{
    // A copy, so that the box can be filled in without changing the parsed arguments.
    ImportOptions options = args.options;
    // Times far beyond any run's (1e308) would overflow when steps multiply them.
    if (!(options.dt > 0 && options.dt < 1e100))
        throw Refusal(fmt::format("--dt {}: expected a positive time below 1e100.", options.dt));
    // Without --box, options.box keeps whatever the parsed ImportOptions held.
    if (args.boxOption && args.boxOption->count() > 0)
        options.box = ParseBox(args.box);
    return ImportedTrajectory(format.open(path), options, made);
}

} // namespace rv::cli
