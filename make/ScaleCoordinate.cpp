#include "make/ScaleCoordinate.h"

#include <algorithm>
#include <bit>

namespace rv {

// x is m * 2^-shift with m its 53-bit significand, and 100 m < 2^60, so the
// product with a 64-bit significand is exact and 100 m >> shift is the exact
// magnitude truncated toward zero: integer steps only, no rounding to reason
// about and no x87 control-word switches.
bool ScaleCoordinate(double x, std::int32_t& scaled)
{
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int exponent = static_cast<int>(bits >> 52) & 0x7ff;
    const std::uint64_t significand =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (exponent != 0 ? std::uint64_t{1} << 52 : 0);
    const int shift = 1075 - std::max(exponent, 1);  // subnormals share the lowest exponent
    if (shift <= 0)
        return false;  // |x| >= 2^52, infinity or NaN
    const std::uint64_t magnitude = shift < 64 ? significand * 100 >> shift : 0;
    const std::uint64_t negative = bits >> 63;
    if (magnitude > (std::uint64_t{1} << 31) - 1 + negative)
        return false;
    scaled = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                                : static_cast<std::int64_t>(magnitude));
    return true;
}

} // namespace rv
