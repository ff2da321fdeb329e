#pragma once
// A scene of molecules at random places in a cube, for the bond-search
// benchmarks: the same N always gives the same scene.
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

inline RandomScene MakeRandomScene(int molecules)
{
    const std::int64_t side = CubeSideHundredths(molecules);
    const double size = static_cast<double>(side) / 100;
    RandomScene scene{{size, size, size}, std::vector<TAtomRecord>(static_cast<std::size_t>(molecules))};
    std::mt19937_64 rng(static_cast<std::uint64_t>(molecules));
    std::uniform_int_distribution<std::int32_t> place(0, static_cast<std::int32_t>(side) - 1);
    for (TAtomRecord& atom : scene.atoms)
        atom = {0, place(rng), place(rng), place(rng)};
    return scene;
}

} // namespace rv::bench
