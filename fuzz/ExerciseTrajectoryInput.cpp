#include "fuzz/ExerciseTrajectoryInput.h"

#include "common/Errors.h"
#include "import/TrajectoryFormats.h"

#include <cstdlib>
#include <fstream>

namespace rv::fuzz {

void ExerciseTrajectoryInput(const std::uint8_t* data, std::size_t size, const std::string& folder)
{
    if (size == 0)
        return;
    const auto formats = TrajectoryFormats();
    const std::size_t pick = data[0] % (formats.size() + 1);  // 0: detected from the content
    const std::string path = folder + "/trajectory.txt";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    try {
        const TrajectoryFormat& format = pick == 0 ? DetectFormat(path) : formats[pick - 1];
        const auto reader = format.open(path);
        CountFrames(path, format);
        Frame frame;
        // A frame of no atoms costs a few bytes: bound the frames, not the bytes.
        for (int k = 0; k < 1000 && reader->readFrame(frame); ++k)
            if (frame.positions.size() != reader->atoms().size())
                std::abort();
    } catch (const Error&) {  // a refusal or a file error naming what is wrong
    }
}

} // namespace rv::fuzz
