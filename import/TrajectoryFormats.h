#pragma once
// The trajectory formats this program reads, in one table: the command
// line's names, detection by content, and the readers all come from it.
#include "import/FrameSpacing.h"
#include "import/Trajectory.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace rv {

struct TrajectoryFormat {
    std::string_view name;  // as --format and --from take it
    // Whether a file whose first line that is not blank is `first`, with
    // `second` after it, is of this format.
    bool (*startsFile)(std::string_view first, std::string_view second);
    bool timesAreSteps;  // frames carry the step, which the time of one step turns into a time
    std::unique_ptr<TrajectoryReader> (*open)(const std::string& path);
};

// The formats, in the order detection tries them.
std::span<const TrajectoryFormat> TrajectoryFormats();

// "lammps, xyz, gro or auto": the names the options take.
std::string FormatChoices();

// The format of that name; nullptr for "auto". Throws Refusal for any other name.
const TrajectoryFormat* FormatNamed(std::string_view name);

// The format the first lines of the file show. Throws Refusal when none
// fits, FileError when the file cannot be read.
const TrajectoryFormat& DetectFormat(const std::string& path);

// The format of that name, or the one the file shows for "auto".
const TrajectoryFormat& ChooseFormat(const std::string& path, std::string_view name);

// A reader for the file in the format its content shows.
std::unique_ptr<TrajectoryReader> OpenTrajectory(const std::string& path);

// Complete frames in the file, found by skipping them (their positions are
// not parsed), and whether the file ends inside a further frame. A frame
// after the first that is bad in what skipping reads (its head, its atom
// count) ends the count, as the end of the file would.
struct FrameCount {
    int complete = 0;
    bool endsInsideFrame = false;
};
// When `spacing` is given, every frame's time or step is checked by it.
FrameCount CountFrames(const std::string& path, const TrajectoryFormat& format, FrameSpacing* spacing = nullptr);

} // namespace rv
