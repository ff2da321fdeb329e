// libFuzzer entry: simulation trajectories through the import readers.
#include "fuzz/ExerciseTrajectoryInput.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    rv::fuzz::ExerciseTrajectoryInput(data, size, rv::fuzz::FuzzFolder());
    return 0;
}
