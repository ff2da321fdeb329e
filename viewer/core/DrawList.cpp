#include "viewer/core/DrawList.h"

#include "viewer/core/SceneGeometry.h"

namespace rv::view {
namespace {

void PushColour(std::vector<float>& out, Rgb c)
{
    out.insert(out.end(), {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f});
}

void PushPoint(std::vector<float>& out, Vec3 p)
{
    out.insert(out.end(), {float(p.x), float(p.y), float(p.z)});
}

} // namespace

DrawList BuildDrawList(const TQZHeader& h, std::span<const double> sizes, std::span<const TAtomRecord> atoms,
                       std::span<const TBondRecord> bonds, const Palette& palette, const DrawSettings& settings)
{
    DrawList list;
    list.spheres.resize(atoms.size());
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const Vec3 c = AtomCentre(atoms[i]);
        const bool hidden = settings.hiddenCodes[atoms[i].Color];
        list.spheres[i] = {float(c.x), float(c.y), float(c.z),
                           hidden ? 0.0f : float(AtomRadius(h, sizes, static_cast<std::int64_t>(i), settings.atomScale)),
                           palette.atom(atoms[i].Color)};
    }
    if (settings.showBonds) {
        std::vector<TBondRecord> shown;
        if (settings.hiddenCodes.any()) {
            const auto n = static_cast<std::int64_t>(atoms.size());
            const auto visible = [&](std::int32_t atom) {
                return atom >= 1 && atom <= n && !settings.hiddenCodes[atoms[static_cast<std::size_t>(atom - 1)].Color];
            };
            for (const TBondRecord& b : bonds)
                if (visible(b.Atom1) && visible(b.Atom2))
                    shown.push_back(b);
            bonds = shown;
        }
        for (const Segment& s : BondSegments(atoms, bonds, RegionOf(h))) {
            PushPoint(list.segments, s.from);
            PushPoint(list.segments, s.to);
            PushColour(list.segments, palette.bond(s.color));
        }
    }
    list.bondRadius = float(BondRadiusPerScale * settings.atomScale);
    if (settings.showBox) {
        const Region r = RegionOf(h);
        const auto corner = [&](int i) {
            return Vec3{i & 1 ? r.high.x : r.low.x, i & 2 ? r.high.y : r.low.y, i & 4 ? r.high.z : r.low.z};
        };
        // Corners differing in one bit share an edge.
        for (int i = 0; i < 8; ++i) {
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
