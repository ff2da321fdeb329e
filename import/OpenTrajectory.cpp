/*
 * Turns format names into formats and back, tells a file's format from its first non-blank line
 * and the line after it, and makes the matching reader. CountFrames opens a reader and skips
 * frames to the end of the file. It then reports the complete frames and whether the file stopped
 * inside one. DetectFormat and each reader open the file themselves, so the file is read from its
 * start each time.
 */
#include "import/OpenTrajectory.h"

#include "common/Errors.h"
#include "common/NumberToken.h"
#include "import/FrameText.h"
#include "import/GroReader.h"
#include "import/LammpsDumpReader.h"
#include "import/LineReader.h"
#include "import/XyzReader.h"

#include <fmt/format.h>

#include <limits>

namespace rv {
namespace {

// True only for a line of exactly one word that parses as a non-negative int: "  512 " passes,
// while "512 atoms" and "-3" fail.
bool IsLoneInteger(std::string_view line)
{
    Words words(line);
    std::string_view word, extra;
    int value = 0;
    return words.next(word) && !words.next(extra) && WordToInt(word, value) && value >= 0;
}

} // namespace

std::string FormatName(TrajectoryFormat format)
{
    switch (format) {
    case TrajectoryFormat::LammpsDump:
        return "lammps";
    case TrajectoryFormat::Xyz:
        return "xyz";
    case TrajectoryFormat::Gro:
        return "gro";
    }
    return {};
}

std::optional<TrajectoryFormat> ParseFormatName(std::string_view name)
{
    for (TrajectoryFormat f : {TrajectoryFormat::LammpsDump, TrajectoryFormat::Xyz, TrajectoryFormat::Gro}) {
        if (name == FormatName(f))
            return f;
    }
    if (name == "auto")
        return std::nullopt;
    throw Refusal(fmt::format("'{}' is no trajectory format; use lammps, xyz, gro or auto.", name));
}

TrajectoryFormat DetectFormat(const std::string& path)
{
    LineReader lines(path);
    std::string_view line;
    // Leading lines of only spaces and tabs are passed over; a file holding nothing else counts as
    // empty.
    do {
        if (!lines.next(line))
            throw Refusal(fmt::format("{} is empty; there is no trajectory to read.", path));
    } while (line.find_first_not_of(" \t") == std::string_view::npos);
    if (line.starts_with("ITEM:"))
        return TrajectoryFormat::LammpsDump;
    if (IsLoneInteger(line))
        return TrajectoryFormat::Xyz;
    // Reached when the first line is neither a LAMMPS head nor a lone count: a .gro title is free
    // text, so the atom count is looked for on the next line.
    if (lines.next(line) && IsLoneInteger(line))
        return TrajectoryFormat::Gro;
    throw Refusal(fmt::format("{} is no LAMMPS dump, XYZ or .gro file that this program can tell; "
                              "name its format with --format or --from.", path));
}

std::unique_ptr<TrajectoryReader> OpenTrajectory(const std::string& path, std::optional<TrajectoryFormat> format)
{
    switch (format ? *format : DetectFormat(path)) {
    case TrajectoryFormat::LammpsDump:
        return std::make_unique<LammpsDumpReader>(path);
    case TrajectoryFormat::Xyz:
        return std::make_unique<XyzReader>(path);
    case TrajectoryFormat::Gro:
        return std::make_unique<GroReader>(path);
    }
    return nullptr;
}

FrameCount CountFrames(const std::string& path, TrajectoryFormat format)
{
    const auto reader = OpenTrajectory(path, format);
    // Stopping at the largest int keeps framesDone within the int that FrameCount holds.
    while (reader->skipFrame()) {
        if (reader->framesDone() == std::numeric_limits<int>::max())
            break;
    }
    return {reader->framesDone(), reader->endedInsideFrame()};
}

} // namespace rv
