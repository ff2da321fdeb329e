#include "viewer/core/SceneStats.h"

#include "viewer/core/Palette.h"
#include "viewer/core/SceneGeometry.h"

namespace rv::view {

SceneStats StatsOf(std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds)
{
    SceneStats stats;
    for (const TAtomRecord& a : atoms)
        ++stats.atoms[a.Color];
    for (const TBondRecord& b : bonds)
        if (b.Color != UnusedBondColor)
            ++stats.bonds[static_cast<std::size_t>(BondKindOf(b.Color))];
    return stats;
}

bool ForEachSceneStats(QZSceneFile& file, const std::function<bool(const SceneStats&)>& each)
{
    const TQZHeader& h = file.header();
    std::vector<TAtomRecord> atoms;
    std::vector<TBondRecord> bonds;
    if (file.completeScenes() > 0) {
        // Sized only once a complete scene is on disk: then the counts are real.
        atoms.resize(static_cast<std::size_t>(AtomsPerScene(h)));
        bonds.resize(static_cast<std::size_t>(h.NBond));
    }
    for (int k = 1; k <= file.completeScenes(); ++k) {
        file.readScene(k, atoms, bonds);
        SceneStats stats = StatsOf(atoms, bonds);
        stats.scene = k;
        stats.time = SceneTime(h, k);
        if (!each(stats))
            return false;
    }
    return true;
}

std::vector<CodeCount> CodesPresent(const SceneStats& stats)
{
    std::vector<CodeCount> codes;
    for (int c = 0; c < 256; ++c)
        if (stats.atoms[static_cast<std::size_t>(c)] > 0)
            codes.push_back({static_cast<std::uint8_t>(c), stats.atoms[static_cast<std::size_t>(c)]});
    return codes;
}

} // namespace rv::view
