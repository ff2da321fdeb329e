#pragma once
// A scene of molecules at random places in a cube or a thin slab, for the
// bond-search benchmarks: the same N always gives the same scene.
#include "bonds/BondCriterion.h"
#include "qzformat/QZRecords.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace rv::bench {

// Molecules per unit^3 in the benchmark scenes.
constexpr double Density = 0.1;

struct RandomScene {
    RegionSizes region;
    std::vector<TAtomRecord> atoms;  // one atom per molecule, coordinates in hundredths
};

// The side of the cube that holds `molecules` at Density, in hundredths.
inline std::int64_t CubeSideHundredths(std::int64_t molecules)
{
    return std::llround(std::cbrt(static_cast<double>(molecules) / Density) * 100);
}

// `molecules` at random places in a region of sides (hundredths) x, y, z.
inline RandomScene MakeRandomScene(int molecules, std::int64_t x, std::int64_t y, std::int64_t z)
{
    RandomScene scene{{static_cast<double>(x) / 100, static_cast<double>(y) / 100, static_cast<double>(z) / 100},
                      std::vector<TAtomRecord>(static_cast<std::size_t>(molecules))};
    std::mt19937_64 rng(static_cast<std::uint64_t>(molecules));
    const auto place = [&](std::int64_t side) {
        return std::uniform_int_distribution<std::int32_t>(0, static_cast<std::int32_t>(side) - 1)(rng);
    };
    for (TAtomRecord& atom : scene.atoms)
        atom = {0, place(x), place(y), place(z)};
    return scene;
}

inline RandomScene MakeRandomScene(int molecules)
{
    const std::int64_t side = CubeSideHundredths(molecules);
    return MakeRandomScene(molecules, side, side, side);
}

// As a 2-D run's region: a square `thickness` (hundredths) thin, periodic
// along all axes, holding `molecules` at Density.
inline RandomScene MakeFlatScene(int molecules, std::int64_t thickness)
{
    const std::int64_t side =
        std::llround(std::sqrt(static_cast<double>(molecules) / Density / (static_cast<double>(thickness) / 100)) * 100);
    return MakeRandomScene(molecules, side, side, thickness);
}

} // namespace rv::bench
