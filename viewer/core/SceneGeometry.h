#pragma once
// Where a scene's atoms and bonds are drawn, in position-file length units:
// atom centres (stored coordinates x Hundredth), radii (size-table entry x the
// user's scale), and bond segments. A bond whose atoms are further apart than
// half the region along an axis joins nearest images: it becomes two
// half-bonds, each from one atom towards the other's nearest image, never a
// line across the box.
#include "qzformat/QZRecords.h"
#include "viewer/core/Vec3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace rv::view {

struct Region {
    Vec3 low, high;
    Vec3 size() const { return high - low; }
    Vec3 centre() const { return (low + high) * 0.5; }
};

Region RegionOf(const TQZHeader& h);

Vec3 AtomCentre(const TAtomRecord& a);

// Radius of atom `index` (from 0 in the scene): its size-table entry (by
// atom of the molecule, or by molecule when MolType is 0) x scale.
double AtomRadius(const TQZHeader& h, std::span<const double> sizes, std::int64_t index, double scale);

// The displacement from a to b by the nearest image in a periodic region
// (axes of no positive size are not periodic).
Vec3 MinimumImage(Vec3 a, Vec3 b, const Region& region);

struct Segment {
    Vec3 from, to;
    std::uint8_t color = 0;
};

// The segments of a scene's bonds: one per bond inside the box, two
// half-bonds per bond across a periodic boundary. Unused records (colour 255)
// and records naming atoms outside the scene are left out.
std::vector<Segment> BondSegments(std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds,
                                  const Region& region);
// The same from atom centres already placed (wrapped, say).
std::vector<Segment> BondSegments(std::span<const Vec3> centres, std::span<const TBondRecord> bonds,
                                  const Region& region);

// A point moved by whole region sizes into low <= x < high on each periodic
// axis (axes of no positive size stay).
Vec3 WrapIntoRegion(Vec3 p, const Region& region);

} // namespace rv::view
