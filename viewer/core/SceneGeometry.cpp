/*
 * Turns scene records into drawing geometry. It gives the header's region, atom centres scaled
 * from stored integers by Hundredth, radii from the size table, and bond segments. A bond is split
 * into two half-bonds when its nearest periodic image is not the direct displacement.
 */
#include "viewer/core/SceneGeometry.h"

namespace rv::view {

Region RegionOf(const TQZHeader& h)
{
    return {{h.Vlx1, h.Vly1, h.Vlz1}, {h.Vlx2, h.Vly2, h.Vlz2}};
}

Vec3 AtomCentre(const TAtomRecord& a)
{
    constexpr auto unit = static_cast<double>(Hundredth);
    return {a.X * unit, a.Y * unit, a.Z * unit};
}

double AtomRadius(const TQZHeader& h, std::span<const double> sizes, std::int64_t index, double scale)
{
    // With MolType non-zero the entry cycles by position in the molecule: MolType 3 and index 7
    // give entry 1. An entry past the end of the table gets size 1.0.
    const std::int64_t entry = h.MolType != 0 ? index % h.MolType : index;
    const double size = entry < std::ssize(sizes) ? sizes[static_cast<std::size_t>(entry)] : 1.0;
    return size * scale;
}

Vec3 MinimumImage(Vec3 a, Vec3 b, const Region& region)
{
    const Vec3 size = region.size();
    // Subtracts the nearest whole multiple of the box length. For example, box 10 and d 7 give 7 -
    // 10 x round(0.7) = -3. A length of 0 or less leaves d as it is.
    const auto wrap = [](double d, double l) { return l > 0 ? d - l * std::round(d / l) : d; };
    const Vec3 d = b - a;
    return {wrap(d.x, size.x), wrap(d.y, size.y), wrap(d.z, size.z)};
}

std::vector<Segment> BondSegments(std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds,
                                  const Region& region)
{
    std::vector<Vec3> centres(atoms.size());
    for (std::size_t i = 0; i < atoms.size(); ++i)
        centres[i] = AtomCentre(atoms[i]);
    return BondSegments(centres, bonds, region);
}

Vec3 WrapIntoRegion(Vec3 p, const Region& region)
{
    const auto wrap = [](double x, double low, double high) {
        const double l = high - low;
        // Floor puts the point in [low, high). For example, low 0, high 10 and x -2 give -2 - 10 x
        // floor(-0.2) = 8.
        return l > 0 ? x - l * std::floor((x - low) / l) : x;
    };
    return {wrap(p.x, region.low.x, region.high.x), wrap(p.y, region.low.y, region.high.y),
            wrap(p.z, region.low.z, region.high.z)};
}

std::vector<Segment> BondSegments(std::span<const Vec3> centres, std::span<const TBondRecord> bonds,
                                  const Region& region)
{
    std::vector<Segment> segments;
    const auto n = static_cast<std::int64_t>(centres.size());
    for (const TBondRecord& b : bonds) {
        // Atom numbers in bond records count from 1, so valid values run from 1 to n.
        if (b.Color == UnusedBondColor || b.Atom1 < 1 || b.Atom1 > n || b.Atom2 < 1 || b.Atom2 > n)
            continue;
        const Vec3 p = centres[static_cast<std::size_t>(b.Atom1 - 1)];
        const Vec3 q = centres[static_cast<std::size_t>(b.Atom2 - 1)];
        const Vec3 d = MinimumImage(p, q, region);
        // When no axis wraps, round gives 0 and wrap returns d exactly, so this equality holds
        // just then. Otherwise each atom gets a half toward the other's image.
        if (d == q - p) {
            segments.push_back({p, q, b.Color});
        } else {
            segments.push_back({p, p + d * 0.5, b.Color});
            segments.push_back({q, q - d * 0.5, b.Color});
        }
    }
    return segments;
}

} // namespace rv::view
