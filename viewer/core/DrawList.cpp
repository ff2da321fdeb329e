/*
 * Turns one scene into a DrawList. Atom centres, optionally wrapped, become spheres, and bonds
 * become coloured segment pairs from BondSegments. Periodic image copies are appended after the
 * atoms, and the region's box becomes line pairs. Atoms of hidden codes keep their spheres at
 * radius 0 so sphere indices still match atom indices, and bonds touching them are dropped.
 * DrawnExtent widens the region to cover every sphere with a positive radius, for framing.
 */
#include "viewer/core/DrawList.h"

#include "viewer/core/SceneGeometry.h"

namespace rv::view {
namespace {

void PushColour(std::vector<float>& out, Rgb c)
{
    // Palette bytes become floats from 0 to 1, the form the segment array carries.
    out.insert(out.end(), {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f});
}

void PushPoint(std::vector<float>& out, Vec3 p)
{
    out.insert(out.end(), {float(p.x), float(p.y), float(p.z)});
}

// Copies of the atoms shifted by -1, 0, +1 region sizes along each periodic
// axis (the unshifted copy is the atoms themselves), marked as images.
void AddPeriodicImages(std::vector<Sphere>& spheres, const Region& region)
{
    const Vec3 size = region.size();
    const std::size_t n = spheres.size();
    // Room for the atoms and all 26 possible copies, so the push_backs below never reallocate.
    spheres.reserve(n * 27);
    // An axis of zero length is not periodic and gets only the 0 shift: a region with z size 0
    // gets 3 × 3 × 1 − 1 = 8 copies.
    const auto shifts = [](double l) { return l > 0 ? std::vector<int>{-1, 0, 1} : std::vector<int>{0}; };
    for (int i : shifts(size.x))
        for (int j : shifts(size.y))
            for (int k : shifts(size.z)) {
                if (i == 0 && j == 0 && k == 0)
                    continue;
                // Only the first n spheres are copied, so images are never imaged again, and the
                // copy order keeps sphere i showing atom i % atoms.
                for (std::size_t a = 0; a < n; ++a) {
                    Sphere s = spheres[a];
                    s.x += float(i * size.x);
                    s.y += float(j * size.y);
                    s.z += float(k * size.z);
                    s.image = 1;
                    spheres.push_back(s);
                }
            }
}

} // namespace

Region DrawnExtent(const DrawList& list, const Region& region)
{
    Region extent = region;
    for (const Sphere& s : list.spheres) {
        // Hidden atoms (radius 0) do not widen the extent. The negated test also skips a NaN
        // radius.
        if (!(s.radius > 0))
            continue;
        const Vec3 c{s.x, s.y, s.z}, r{s.radius, s.radius, s.radius};
        extent.low = Min(extent.low, c - r);
        extent.high = Max(extent.high, c + r);
    }
    return extent;
}

DrawList BuildDrawList(const TQZHeader& h, std::span<const double> sizes, std::span<const TAtomRecord> atoms,
                       std::span<const TBondRecord> bonds, const Palette& palette, const DrawSettings& settings)
{
    DrawList list;
    const Region region = RegionOf(h);
    std::vector<Vec3> centres(atoms.size());
    for (std::size_t i = 0; i < atoms.size(); ++i)
        centres[i] = settings.wrap ? WrapIntoRegion(AtomCentre(atoms[i]), region) : AtomCentre(atoms[i]);
    list.spheres.resize(atoms.size());
    list.atoms = atoms.size();
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const Vec3 c = centres[i];
        const bool hidden = settings.hiddenCodes[atoms[i].Color];
        list.spheres[i] = {float(c.x), float(c.y), float(c.z),
                           hidden ? 0.0f : float(AtomRadius(h, sizes, static_cast<std::int64_t>(i), settings.atomScale)),
                           palette.atom(atoms[i].Color)};
    }
    if (settings.showBonds) {
        std::vector<TBondRecord> shown;
        // Bonds are filtered only when some code is hidden. Bond atom numbers count from 1, and
        // numbers outside the scene count as not visible.
        if (settings.hiddenCodes.any()) {
            const auto n = static_cast<std::int64_t>(atoms.size());
            const auto visible = [&](std::int32_t atom) {
                return atom >= 1 && atom <= n && !settings.hiddenCodes[atoms[static_cast<std::size_t>(atom - 1)].Color];
            };
            for (const TBondRecord& b : bonds)
                if (visible(b.Atom1) && visible(b.Atom2))
                    shown.push_back(b);
            // From here on, bonds views the local vector shown, which lives until the end of this
            // block and so past its use below.
            bonds = shown;
        }
        for (const Segment& s : BondSegments(centres, bonds, region)) {
            const Rgb colour = palette.bond(s.color);
            PushPoint(list.segments, s.from);
            PushColour(list.segments, colour);
            PushPoint(list.segments, s.to);
            PushColour(list.segments, colour);
        }
    }
    if (settings.images)
        AddPeriodicImages(list.spheres, region);
    // Bond thickness follows the atom scale: scale 0.5 gives radius 0.1.
    list.bondRadius = float(BondRadiusPerScale * settings.atomScale);
    if (settings.showBox) {
        const Region r = RegionOf(h);
        const auto corner = [&](int i) {
            return Vec3{i & 1 ? r.high.x : r.low.x, i & 2 ? r.high.y : r.low.y, i & 4 ? r.high.z : r.low.z};
        };
        // Corners differing in one bit share an edge.
        for (int i = 0; i < 8; ++i) {
            // Each corner i pushes an edge to i | bit for each bit it lacks, so each of the 12
            // edges is pushed once: corner 0 pushes 3 edges and corner 7 none.
            for (int bit : {1, 2, 4}) {
                if (!(i & bit)) {
                    PushPoint(list.boxLines, corner(i));
                    PushPoint(list.boxLines, corner(i | bit));
                }
            }
        }
    }
    return list;
}

} // namespace rv::view
