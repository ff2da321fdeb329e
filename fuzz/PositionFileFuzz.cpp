// libFuzzer entry: head reading and a whole Make run on arbitrary bytes.
#include "fuzz/ExerciseTextInputs.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    rv::fuzz::ExercisePositionInput(data, size, rv::fuzz::FuzzFolder());
    return 0;
}
