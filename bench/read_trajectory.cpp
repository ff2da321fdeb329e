// Reads every frame of a trajectory with the importer's reader and does
// nothing else: the floor for `qztool make --from` on the same file.
// Usage: read_trajectory FILE
#include "common/Errors.h"
#include "import/TrajectoryFormats.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    try {
        const auto reader = rv::OpenTrajectory(argv[1]);
        rv::Frame frame;
        double sum = 0;
        while (reader->readFrame(frame))
            sum += frame.positions.front()[0];
        std::printf("%d frames, sum %.6g\n", reader->framesDone(), sum);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
