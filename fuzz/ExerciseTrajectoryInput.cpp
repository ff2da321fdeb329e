#include "fuzz/ExerciseTrajectoryInput.h"

#include "common/Errors.h"
#include "import/OpenTrajectory.h"

#include <fstream>
#include <optional>

namespace rv::fuzz {

void ExerciseTrajectoryInput(const std::uint8_t* data, std::size_t size, const std::string& folder)
{
    if (size == 0)
        return;
    static constexpr std::optional<TrajectoryFormat> Formats[] = {
        std::nullopt, TrajectoryFormat::LammpsDump, TrajectoryFormat::Xyz, TrajectoryFormat::Gro};
    const std::optional<TrajectoryFormat> format = Formats[data[0] % 4];
    const std::string path = folder + "/trajectory.txt";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    try {
        const auto reader = OpenTrajectory(path, format);
        CountFrames(path, reader->format());
        Frame frame;
        // A frame of no atoms costs a few bytes: bound the frames, not the bytes.
        for (int k = 0; k < 1000 && reader->readFrame(frame); ++k)
            if (frame.positions.size() != reader->atoms().size())
                std::abort();
    } catch (const Error&) {  // a refusal or a file error naming what is wrong
    }
}

} // namespace rv::fuzz
