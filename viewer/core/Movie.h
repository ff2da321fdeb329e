#pragma once
// Movies are made by ffmpeg from a numbered PNG sequence: where to find it
// and what to ask of it (H.264 in MP4, sizes padded to even numbers as the
// codec needs).
#include <optional>
#include <string>
#include <vector>

namespace rv::view {

// True for paths ending in .mp4 (any case).
bool IsMoviePath(const std::string& path);

// The full path of an executable `program` in the folders of `searchPath`
// (the form of $PATH), or nothing.
std::optional<std::string> FindOnPath(const std::string& program, const std::string& searchPath);

// The arguments for ffmpeg (after its name) making `out` from the pictures
// `framePattern` (with %04d) numbered from `firstNumber`, at `fps` pictures a second.
std::vector<std::string> FfmpegArguments(const std::string& framePattern, int firstNumber, double fps,
                                         const std::string& out);

} // namespace rv::view
