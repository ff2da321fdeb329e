#pragma once
// The test of one pair of molecules against a bond length in the region.
// Every search for bonds decides pairs with this one function, so that any
// way of finding candidate pairs gives the same bonds.
#include "qzformat/QZRecords.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace rv {

// Region sizes along x, y and z (Vlx2 - Vlx1, ...), in the position file's
// unit, and which axes are periodic. A position file's region is periodic
// on every axis; a trajectory may say that an axis is open (a wall, or a
// boundary that follows the atoms). Along an open axis pairs are measured
// as they lie, with no periodic image, and the region only tells where the
// atoms are: from `low` to low + size (some may lie a little outside).
struct RegionSizes {
    double x = 0, y = 0, z = 0;
    std::array<bool, 3> periodic{true, true, true};
    std::array<double, 3> low{};  // used along open axes only

    bool allPeriodic() const { return periodic[0] && periodic[1] && periodic[2]; }
};

// Dividing by a region size of 0 is an error that ends the run; `axis` is
// 'x', 'y' or 'z'.
[[noreturn]] void ThrowZeroRegion(char axis);

namespace pairtest {

// The difference of two coordinates (hundredths) to the nearest periodic
// image, in the file's unit; along an open axis their plain distance. Each
// named value is stored as a double and each expression is evaluated with a
// 64-bit significand: pairs exactly a bond length apart are common, and this
// decides them.
inline double NearestImage(std::int32_t p, std::int32_t q, double size, bool periodic, char axis)
{
    const double d = static_cast<double>(std::llabs(std::int64_t{p} - q) * Hundredth);
    if (!periodic)
        return d;
    if (size == 0) [[unlikely]]
        ThrowZeroRegion(axis);
    const long double s = size;
    return static_cast<double>(d - s * std::floor(d / s + 0.5L));
}

} // namespace pairtest

// The grade t (0 to 9) of a pair of molecules represented by their first
// atoms p and q, when their distance (to the nearest image along the
// periodic axes) is less than `length`;
// nothing when they are not bonded. The axes are tried x, y, z, and an axis
// whose difference is not less than `length` rejects the pair at once.
inline std::optional<int> BondGrade(const TAtomRecord& p, const TAtomRecord& q, const RegionSizes& region,
                                    double length)
{
    const double dx = pairtest::NearestImage(p.X, q.X, region.x, region.periodic[0], 'x');
    if (dx >= length)
        return std::nullopt;
    const double dy = pairtest::NearestImage(p.Y, q.Y, region.y, region.periodic[1], 'y');
    if (dy >= length)
        return std::nullopt;
    const double dz = pairtest::NearestImage(p.Z, q.Z, region.z, region.periodic[2], 'z');
    if (dz >= length)
        return std::nullopt;
    const long double x = dx, y = dy, z = dz;
    const double r = static_cast<double>(std::sqrt(x * x + y * y + z * z));
    if (!(r < length))
        return std::nullopt;
    return static_cast<int>(static_cast<long double>(r) / length * 10);
}

} // namespace rv
