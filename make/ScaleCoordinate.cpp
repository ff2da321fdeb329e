#include "make/ScaleCoordinate.h"

#include <limits>

namespace rv {
namespace {

// The sign of 100 x - y, where y is the double nearest to 100 x and |x| is
// at least 0.005. The split gives x = hi + lo with at most 26 significant
// bits each, so hi * 100 and lo * 100 (25 needs 5 bits) are exact;
// hi * 100 - y is exact since the two lie within a factor of 2 of each other;
// the last sum is then 100 x - y itself, which is representable, so it comes
// out exactly. Plain doubles keep this fast on CPUs without a fused
// multiply-add.
double ProductError(double x, double y)
{
    const double c = x * 134217729.0;  // 2^27 + 1
    const double hi = c - (c - x);
    const double lo = x - hi;
    return (hi * 100 - y) + lo * 100;
}

} // namespace

// x has a 53-bit significand and 100 is 25 * 4 with 25 needing 5 bits, so
// the 64-bit product of x and 100 is exact: the result is trunc(100 x).
//
// y, the product rounded to double, has the same truncation unless rounding
// reached an integer: an integer strictly between 100 x and y would be a
// double (|y| < 2^53 here) nearer to 100 x than y. So when y is not an
// integer, trunc(y) is the answer; when it is, 100 x = y + e with |e| < 1,
// and the answer is y, or y one step toward zero when e points toward zero.
//
// Outside [-2^31 - 1, 2^31] the truncation of 100 x is outside int32 too,
// and NaN fails the comparison.
bool ScaleCoordinate(double x, std::int32_t& scaled)
{
    const double y = x * 100;
    if (!(y >= -2147483649.0 && y <= 2147483648.0))
        return false;
    std::int64_t n = static_cast<std::int64_t>(y);
    if (static_cast<double>(n) == y && n != 0) {
        const double e = ProductError(x, y);
        if (n > 0 && e < 0)
            --n;
        else if (n < 0 && e > 0)
            ++n;
    }
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        return false;
    scaled = static_cast<std::int32_t>(n);
    return true;
}

} // namespace rv
