#pragma once
// The folder a fuzz target writes its files in: one per process.
#include <filesystem>
#include <string>
#include <unistd.h>

namespace rv::fuzz {

inline const std::string& FuzzFolder()
{
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("qz-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

} // namespace rv::fuzz
