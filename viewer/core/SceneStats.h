#pragma once
// Counts of one scene: used bond records by kind, atoms by colour code. Read
// over a whole file scene by scene, so memory holds one scene whatever the
// file's length.
#include "qzformat/QZSceneFile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace rv::view {

struct SceneStats {
    int scene = 0;  // from 1
    double time = 0;
    std::array<std::int64_t, 4> bonds{};    // by BondKind: 1-1, 1-2, 2-2, other; unused records not counted
    std::array<std::int64_t, 256> atoms{};  // by colour code
};

SceneStats StatsOf(std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds);

// Reads the complete scenes of the file in order and hands each one's
// counts (with scene number and time) to `each`, which returns false to stop.
// Returns false when stopped.
bool ForEachSceneStats(QZSceneFile& file, const std::function<bool(const SceneStats&)>& each);

struct CodeCount {
    std::uint8_t code;
    std::int64_t count;
};

// The atom codes that occur, in increasing order, with their counts.
std::vector<CodeCount> CodesPresent(const SceneStats& stats);

} // namespace rv::view
