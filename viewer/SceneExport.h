#pragma once
// Pictures and movies of a range of scenes, drawn off screen from a given
// camera: PNG files, or an MP4 that ffmpeg makes from a numbered PNG
// sequence in a temporary folder. Shared by --render and File > Export.
#include "viewer/core/Camera.h"
#include "viewer/core/DrawList.h"
#include "viewer/core/Palette.h"

#include <functional>
#include <string>

namespace rv::view {

class ViewedTrajectory;

struct ExportJob {
    std::string file;  // the QZ file
    // Where the scenes are read when set (a file still being written, which
    // may be renamed meanwhile); else `file` is opened.
    ViewedTrajectory* source = nullptr;
    Camera camera;
    DrawSettings settings;
    Palette palette;
    bool lightBackground = false;
    int width = 800, height = 600;
    int first = 1, last = 1;  // scenes, from 1
};

// Told after each picture; returns false to stop.
using ExportProgress = std::function<bool(int done, int total)>;

// Draws scenes first..last to pathOf(k). Returns what went wrong, empty when
// all pictures were written.
std::string ExportPictures(const ExportJob& job, const std::function<std::string(int)>& pathOf,
                           const ExportProgress& progress);

// Why no movie can be made here (no ffmpeg on PATH), or empty.
std::string MovieUnavailableReason();

// Draws the scenes into a temporary folder and runs ffmpeg on them to make
// `out`. Returns what went wrong, empty when the movie was made.
std::string ExportMovie(const ExportJob& job, double fps, const std::string& out, const ExportProgress& progress);

} // namespace rv::view
