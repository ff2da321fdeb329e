/*
 * Keeps one table of formats that naming, detection and opening all go through. FormatNamed maps
 * an option's name to an entry, or to nullptr for auto; DetectFormat reads the first line that is
 * not blank and the line after it, and tries each entry's startsFile in table order. The chosen
 * entry's open builds the reader. CountFrames opens its own reader and passes over every frame
 * with skipFrame, optionally giving each frame to a FrameSpacing.
 */
#include "import/TrajectoryFormats.h"

#include "common/Errors.h"
#include "common/NumberToken.h"
#include "common/PrintableText.h"
#include "import/GroReader.h"
#include "import/LammpsDumpReader.h"
#include "import/LineReader.h"
#include "import/XyzReader.h"

#include <fmt/format.h>

#include <limits>

namespace rv {
namespace {

// True only for a line of exactly one word that WordToInt takes and that is not negative: "12"
// passes, "12 atoms" and "-3" do not.
bool IsLoneInteger(std::string_view line)
{
    Words words(line);
    std::string_view word, extra;
    int value = 0;
    return words.next(word) && !words.next(extra) && WordToInt(word, value) && value >= 0;
}

// A plain function for each reader type, so that the table can hold a pointer to it.
template <class Reader>
std::unique_ptr<TrajectoryReader> Open(const std::string& path)
{
    return std::make_unique<Reader>(path);
}

// "ITEM:" starts a LAMMPS dump; a lone atom count on the first line starts
// an XYZ file, on the second line (after the title) a .gro file.
constexpr TrajectoryFormat Formats[] = {
    {"lammps", [](std::string_view first, std::string_view) { return first.starts_with("ITEM:"); }, true,
     Open<LammpsDumpReader>},
    {"xyz", [](std::string_view first, std::string_view) { return IsLoneInteger(first); }, false, Open<XyzReader>},
    {"gro", [](std::string_view, std::string_view second) { return IsLoneInteger(second); }, false,
     Open<GroReader>},
};

} // namespace

std::span<const TrajectoryFormat> TrajectoryFormats()
{
    return Formats;
}

std::string FormatChoices()
{
    std::string text;
    for (const TrajectoryFormat& f : Formats)
        text += fmt::format("{}, ", f.name);
    // Drops the last ", ", which the non-empty table always leaves: "lammps, xyz, gro, " becomes
    // "lammps, xyz, gro".
    text.resize(text.size() - 2);
    return text + " or auto";
}

const TrajectoryFormat* FormatNamed(std::string_view name)
{
    for (const TrajectoryFormat& f : Formats) {
        if (name == f.name)
            return &f;
    }
    // nullptr tells ChooseFormat to detect the format from the file.
    if (name == "auto")
        return nullptr;
    throw Refusal(fmt::format("'{}' is no trajectory format; use {}.", name, FormatChoices()));
}

const TrajectoryFormat& DetectFormat(const std::string& path)
{
    LineReader lines(path);
    std::string_view first, second;
    // Lines of only blanks and tabs before the first content are passed over; a file with nothing
    // else is refused as empty.
    do {
        if (!lines.next(first))
            throw Refusal(fmt::format("{} is empty; there is no trajectory to read.", QuotedPath(path)));
    } while (first.find_first_not_of(" \t") == std::string_view::npos);
    // The first line stays valid only until the next is read.
    const std::string firstLine(first);
    // Without a second line, `second` is empty, so only the lammps or xyz test can match.
    if (!lines.next(second))
        second = {};
    // Table order settles ties: a file whose first and second lines are both lone integers is
    // taken as XYZ, because xyz comes before gro.
    for (const TrajectoryFormat& f : Formats) {
        if (f.startsFile(firstLine, second))
            return f;
    }
    throw Refusal(fmt::format("{} is no LAMMPS dump, XYZ or .gro file that this program can tell; "
                              "name its format with --format or --from.", QuotedPath(path)));
}

const TrajectoryFormat& ChooseFormat(const std::string& path, std::string_view name)
{
    const TrajectoryFormat* named = FormatNamed(name);
    return named ? *named : DetectFormat(path);
}

std::unique_ptr<TrajectoryReader> OpenTrajectory(const std::string& path)
{
    return DetectFormat(path).open(path);
}

FrameCount CountFrames(const std::string& path, const TrajectoryFormat& format, FrameSpacing* spacing)
{
    const auto reader = format.open(path);
    Frame frame;
    try {
        while (reader->skipFrame(frame)) {
            if (spacing)
                spacing->take(reader->framesDone(), frame);
            // Stops at the largest int, so that counting one more frame cannot overflow
            // framesDone.
            if (reader->framesDone() == std::numeric_limits<int>::max())
                break;
        }
    } catch (const FileError&) {
        // A bad frame after the first ends the trajectory there.
        if (reader->framesDone() == 0)
            throw;
        return {reader->framesDone(), false};
    }
    return {reader->framesDone(), reader->endedInsideFrame()};
}

} // namespace rv
