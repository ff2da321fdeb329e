#include "fuzz/ExerciseTrajectoryInput.h"

#include "common/Errors.h"
#include "import/TrajectoryFormats.h"

#include <cstdlib>
#include <fstream>

namespace rv::fuzz {
namespace {

// What reading every frame came to: each frame's positions, then how the
// reading ended. `twoSteps` takes each frame's atom lines first and parses
// them after, as make --from on several threads does.
std::string ReadFrames(const TrajectoryFormat& format, const std::string& path, bool twoSteps)
{
    std::string log;
    try {
        const auto reader = format.open(path);
        Frame frame;
        AtomLines lines;
        // A frame of no atoms costs a few bytes: bound the frames, not the bytes.
        for (int k = 0; k < 1000; ++k) {
            if (!(twoSteps ? reader->takeFrame(frame, lines) : reader->readFrame(frame)))
                return log + (reader->endedInsideFrame() ? "ends inside a frame" : "ends");
            if (twoSteps)
                reader->parseFrame(lines, frame);
            if (frame.positions.size() != reader->atoms().size())
                std::abort();
            log.append(reinterpret_cast<const char*>(frame.positions.data()),
                       frame.positions.size() * sizeof(frame.positions[0]));
        }
    } catch (const Error& e) {  // a refusal or a file error naming what is wrong
        log += e.what();
    }
    return log;
}

} // namespace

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
        CountFrames(path, format);
        // Reading a frame whole and in two steps finds the same positions
        // and the same first problem.
        if (ReadFrames(format, path, false) != ReadFrames(format, path, true))
            std::abort();
    } catch (const Error&) {
    }
}

} // namespace rv::fuzz
