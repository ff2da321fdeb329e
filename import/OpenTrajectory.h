#pragma once
// Choosing a trajectory reader: by name, or from the file's content.
#include "import/Trajectory.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rv {

// "lammps", "xyz", "gro"; nothing for "auto" (throws Refusal for any other name).
std::optional<TrajectoryFormat> ParseFormatName(std::string_view name);

// The format the first lines of the file show: "ITEM:" starts a LAMMPS dump;
// a lone atom count on line 1 starts an XYZ file, on line 2 a .gro file.
// Throws Refusal when none fits, FileError when the file cannot be read.
TrajectoryFormat DetectFormat(const std::string& path);

// A reader for the file; `format` empty means detect it.
std::unique_ptr<TrajectoryReader> OpenTrajectory(const std::string& path, std::optional<TrajectoryFormat> format);

// Complete frames in the file, found by skipping them (their numbers are
// not parsed), and whether the file ends inside a further frame.
struct FrameCount {
    int complete = 0;
    bool endsInsideFrame = false;
};
FrameCount CountFrames(const std::string& path, TrajectoryFormat format);

} // namespace rv
