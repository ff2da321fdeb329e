// libFuzzer entry: a coordinate read straight to hundredths must agree with
// parsing a double and scaling it, on any text.
#include "fuzz/CheckCoordinateParse.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string difference =
        rv::fuzz::CoordinateParseDifference(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!difference.empty()) {
        std::fprintf(stderr, "%s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
