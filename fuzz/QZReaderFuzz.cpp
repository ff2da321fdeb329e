// libFuzzer entry: the QZ readers on arbitrary bytes.
#include "fuzz/ExerciseQZInput.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    rv::fuzz::ExerciseQZInput(data, size, rv::fuzz::FuzzFolder());
    return 0;
}
