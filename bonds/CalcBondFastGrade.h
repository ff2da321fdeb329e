#pragma once
// BondGrade's answer for a pair of molecules, worked out in double precision
// wherever that provably gives the same answer, and by BondGrade itself
// elsewhere. BondGrade's extended-precision steps (a division, a rounding
// to whole periods with its mode switches, a square root) cost more than
// the rest of a bond search together; they only matter for pairs a bond
// length apart to within rounding, for grades on a boundary, and for
// differences of more than about half a period.
#include "bonds/BondCriterion.h"
#include "qzformat/QZRecords.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace rv {

class FastBondGrade {
public:
    // The sizes of the region's periodic axes and the bond length must be
    // positive and finite.
    FastBondGrade(const RegionSizes& region, double length)
        : region_(region), length_(length), below_(length * (1 - Margin)), above_(length * (1 + Margin)),
          tenOverLength_(10 / length),
          axes_{{makeAxis(region.x, region.periodic[0]), makeAxis(region.y, region.periodic[1]),
                 makeAxis(region.z, region.periodic[2])}}
    {
    }

    std::optional<int> operator()(const TAtomRecord& p, const TAtomRecord& q) const
    {
        const std::array<std::int32_t, 3> ps{p.X, p.Y, p.Z}, qs{q.X, q.Y, q.Z};
        std::array<double, 3> d{};
        for (std::size_t axis = 0; axis < 3; ++axis) {
            if (!nearestImage(ps[axis], qs[axis], axes_[axis], d[axis]))
                return BondGrade(p, q, region_, length_);
            if (d[axis] >= length_)
                return std::nullopt;  // as BondGrade rejects it, on the same difference
        }
        // The double-precision distance differs from BondGrade's by less than
        // 1e-15 of it, so a margin of 1e-14 decides as BondGrade does.
        const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (r >= above_)
            return std::nullopt;
        if (r > below_)
            return BondGrade(p, q, region_, length_);
        // Ten times r over the length is off by less than 1e-14, and never
        // negative: only a grade boundary within the margin is in doubt.
        const double tenths = r * tenOverLength_;
        const int grade = static_cast<int>(tenths);
        if ((grade > 0 && tenths - grade < GradeMargin) || grade + 1 - tenths < GradeMargin)
            return BondGrade(p, q, region_, length_);
        return grade;
    }

private:
    static constexpr double Margin = 1e-14;
    static constexpr double GradeMargin = 1e-12;

    struct Axis {
        double size, inverse;
    };

    // An open axis has no periods: an inverse of 0 makes every difference
    // less than half a period, taken as it is.
    static Axis makeAxis(double size, bool periodic) { return {size, periodic ? 1 / size : 0}; }

    // NearestImage's difference when the coordinates lie less than 0.49 or
    // between 0.51 and 1.49 periods apart (along an open axis, always);
    // false otherwise. The number of
    // periods is then 0 or 1 without doubt, and d - size is exact in double
    // precision (d lies within a factor of two of the size).
    static bool nearestImage(std::int32_t p, std::int32_t q, const Axis& axis, double& image)
    {
        // The coordinates' distance exactly as NearestImage computes it.
        const double d = static_cast<double>(std::llabs(std::int64_t{p} - q) * Hundredth);
        const double periods = d * axis.inverse;  // off by less than 3e-16 of itself
        if (periods < 0.49) {
            image = d;
            return true;
        }
        if (periods > 0.51 && periods < 1.49) {
            image = d - axis.size;
            return true;
        }
        return false;
    }

    RegionSizes region_;
    double length_, below_, above_, tenOverLength_;
    std::array<Axis, 3> axes_;
};

} // namespace rv
