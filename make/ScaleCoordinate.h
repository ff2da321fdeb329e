#pragma once
// Position-file coordinates in the QZ file's hundredths.
#include "qzformat/QZRecords.h"

#include <bit>
#include <cstdint>

namespace rv {

// A coordinate in hundredths of the file's unit: x times 100 with a 64-bit
// significand, truncated toward zero. False when it lies outside int32.
//
// x is ±m * 2^-shift with m its 53-bit significand. 100 m < 2^60, so x times
// 100 with a 64-bit significand is exact, and 100 m >> shift is its magnitude
// truncated toward zero: integer steps only, with no rounding to reason about
// and no switching of the x87 rounding mode. Inline, because the Make run
// calls it for every coordinate it reads.
inline bool ScaleCoordinate(double x, std::int32_t& scaled)
{
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int shift = 1075 - static_cast<int>(bits >> 52 & 0x7ff);
    if (shift <= 0)
        return false;  // |x| >= 2^52, infinity or NaN
    // Zero and the subnormals have shift 1075: their magnitude is 0 whatever m is.
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    const std::uint64_t magnitude = shift < 64 ? m * HundredthsPerUnit >> shift : 0;
    const std::uint64_t negative = bits >> 63;
    if (magnitude > (std::uint64_t{1} << 31) - 1 + negative)
        return false;
    const auto value = static_cast<std::int64_t>(magnitude);
    scaled = static_cast<std::int32_t>(negative ? -value : value);
    return true;
}

} // namespace rv
