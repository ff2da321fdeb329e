// Reads every frame of a trajectory with the importer's reader and does
// nothing else: the floor for `qztool make --from` on the same file. With
// --take it only takes the frames, their heads read and their atom lines
// copied unparsed: the part of make --from that runs on one thread whatever
// the number of threads.
// Usage: read_trajectory FILE [--take]
#include "common/Errors.h"
#include "import/TrajectoryFormats.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool takeOnly = argc == 3 && std::strcmp(argv[2], "--take") == 0;
    if (argc != 2 && !takeOnly) {
        std::fprintf(stderr, "usage: %s FILE [--take]\n", argv[0]);
        return 2;
    }
    try {
        const auto reader = rv::OpenTrajectory(argv[1]);
        rv::Frame frame;
        rv::AtomLines lines;
        double sum = 0;
        while (takeOnly ? reader->takeFrame(frame, lines) : reader->readFrame(frame))
            sum += takeOnly ? static_cast<double>(lines.text.size()) : frame.positions.front()[0];
        std::printf("%d frames, sum %.6g\n", reader->framesDone(), sum);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
