/*
 * Helpers for making a movie with ffmpeg: recognising an .mp4 target, finding an executable
 * program in a $PATH-style folder list, and building ffmpeg's argument list. None of these
 * functions runs ffmpeg; a caller finds it with FindOnPath and hands it the FfmpegArguments
 * result.
 */
#include "viewer/core/Movie.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace rv::view {

bool IsMoviePath(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // The cast to unsigned char keeps std::tolower defined for bytes above 127. Lowercasing first
    // lets ".MP4" and ".Mp4" match too.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".mp4";
}

std::optional<std::string> FindOnPath(const std::string& program, const std::string& searchPath)
{
    std::size_t start = 0;
    // The test is <= so the entry after the last colon is visited. For example, "a::b" tries "a",
    // then "." for the empty middle entry, then "b", and an empty searchPath tries "." once.
    while (start <= searchPath.size()) {
        const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
        // An empty entry means the current folder.
        const std::string folder = end > start ? searchPath.substr(start, end - start) : ".";
        const std::string candidate = (std::filesystem::path(folder) / program).string();
        std::error_code ec;
        // Both tests must pass: a folder named like the program is skipped, and an error from
        // is_regular_file counts as not found.
        if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

std::vector<std::string> FfmpegArguments(const std::string& framePattern, int firstNumber, double fps,
                                         const std::string& out)
{
    // The pad filter rounds width and height up to even numbers, so 641x480 becomes 642x480. fmt
    // formats fps in its shortest form: 25 gives "25", 12.5 gives "12.5". The "-y" flag overwrites
    // `out`.
    return {"-y",           "-loglevel", "error",   "-framerate", fmt::format("{}", fps),
            "-start_number", fmt::format("{}", firstNumber), "-i", framePattern,
            "-vf",          "pad=ceil(iw/2)*2:ceil(ih/2)*2",  "-c:v", "libx264", "-pix_fmt", "yuv420p", out};
}

} // namespace rv::view
