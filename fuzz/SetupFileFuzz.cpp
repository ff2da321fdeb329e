// libFuzzer entry: setup files loaded, saved and loaded again.
#include "fuzz/ExerciseTextInputs.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    rv::fuzz::ExerciseSetupInput(data, size, rv::fuzz::FuzzFolder());
    return 0;
}
