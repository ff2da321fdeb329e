#pragma once
// The command line of qzview:
//   qzview [FILE.qz] [--scene N] [--render OUT.png|OUT.mp4 [--scenes A-B]
//          [--fps F] [--size WxH] [--view x|y|z|iso] [--ortho] [--light]
//          [--no-bonds] [--no-box] [--wrap] [--images] [--scale S]
//          [--palette FILE]]
#include "viewer/core/Camera.h"

#include <optional>
#include <string>

namespace rv::view {

inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

struct ViewerOptions {
    std::string file;
    std::optional<int> scene;           // --scene N
    std::optional<std::pair<int, int>> scenes;  // --scenes A-B
    std::string renderPath;             // empty: open the window
    double fps = 25;                    // of a movie
    int width = 800, height = 600;
    std::optional<ViewAxis> view;
    bool orthographic = false;
    bool lightBackground = false;
    bool showBonds = true;
    bool showBox = true;
    bool wrap = false;
    bool images = false;
    double atomScale = 0.5;
    std::string palette;
};

// Parses the arguments. No options: --help was shown (exit 0) or a usage
// error was reported on stderr (exit 2); `exitCode` says which.
std::optional<ViewerOptions> ParseViewerOptions(int argc, const char* const* argv, int& exitCode);

// The picture file of scene k when a range of scenes is drawn: a path with
// "%04d" takes the number there, any other gets "_0007" before its extension.
std::string NumberedPath(const std::string& pattern, int k);

} // namespace rv::view
