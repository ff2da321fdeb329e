#include "cli/ImportOptions.h"

#include "common/Errors.h"
#include "common/TextToNumber.h"
#include "import/OpenTrajectory.h"

#include <fmt/format.h>

namespace rv::cli {
namespace {

std::array<double, 3> ParseBox(const std::string& text)
{
    std::array<double, 3> box{};
    std::string_view rest = text;
    for (int axis = 0; axis < 3; ++axis) {
        const std::size_t comma = rest.find(',');
        if ((axis < 2) == (comma == std::string_view::npos))
            throw Refusal(fmt::format("--box {}: expected three lengths LX,LY,LZ.", text));
        box[axis] = StrToFloat(rest.substr(0, comma));
        if (!(box[axis] > 0))
            throw Refusal(fmt::format("--box {}: every length must be positive.", text));
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
    return box;
}

} // namespace

std::vector<CLI::Option*> AddImportOptions(CLI::App& command, ImportArgs& args)
{
    args.boxOption = command.add_option("--box", args.box, "Box LX,LY,LZ for files that give none");
    return {
        command.add_option("--group1", args.options.group1,
                           "First group (coloured by bonds): type:LIST, element:LIST, resname:LIST or id:LIST "
                           "(default: every atom)"),
        command.add_flag("--molecules", args.options.molecules,
                         "Each molecule (LAMMPS mol, .gro residue) is one QZ molecule"),
        command.add_option("--dt", args.options.dt,
                           "Time of one LAMMPS step, or between frames that carry no time (default 1)"),
        args.boxOption,
        command.add_option("--scale", args.options.scale, "Factor for lengths (10: nm to Angstrom)"),
    };
}

ImportedTrajectory OpenImported(const std::string& path, const std::string& format, const ImportArgs& args)
{
    ImportOptions options = args.options;
    if (args.boxOption && args.boxOption->count() > 0)
        options.box = ParseBox(args.box);
    return ImportedTrajectory(OpenTrajectory(path, ParseFormatName(format)), options);
}

} // namespace rv::cli
