#include "viewer/core/SceneStats.h"

#include "viewer/core/Palette.h"
#include "viewer/core/SceneGeometry.h"

#include <cmath>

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

void StatsSeries::add(const SceneStats& stats)
{
    const std::size_t before = time.size();
    scene.push_back(stats.scene);
    time.push_back(stats.time);
    for (std::size_t kind = 0; kind < bonds.size(); ++kind)
        bonds[kind].push_back(stats.bonds[kind]);
    for (int c = 0; c < 256; ++c) {
        const std::int64_t n = stats.atoms[static_cast<std::size_t>(c)];
        const auto found = atoms.find(static_cast<std::uint8_t>(c));
        if (n == 0 && found == atoms.end())
            continue;
        // A code first seen now had none in the scenes before.
        std::vector<std::int64_t>& series = found != atoms.end() ? found->second : atoms[static_cast<std::uint8_t>(c)];
        series.resize(before, 0);
        series.push_back(n);
    }
}

std::int64_t StatsSeries::atomCount(std::uint8_t code, std::size_t index) const
{
    const auto found = atoms.find(code);
    return found != atoms.end() && index < found->second.size() ? found->second[index] : 0;
}

int StatsSeries::sceneNearest(double t) const
{
    if (time.empty())
        return 0;
    std::size_t best = 0;
    for (std::size_t i = 1; i < time.size(); ++i)
        if (std::abs(time[i] - t) < std::abs(time[best] - t))
            best = i;
    return scene[best];
}

} // namespace rv::view
