// libFuzzer entry: the QZ readers on arbitrary bytes.
#include "fuzz/ExerciseQZInput.h"

#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("qz-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    rv::fuzz::ExerciseQZInput(data, size, folder);
    return 0;
}
