#pragma once
// Counts of one scene: used bond records by kind, atoms by colour code. Read
// over a whole file scene by scene, so memory holds one scene whatever the
// file's length.
#include "qzformat/QZSceneFile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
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

// Reads the complete scenes of the file in order, through the descriptor it
// opened, and hands each one's
// counts (with scene number and time) to `each`, which returns false to stop.
// Returns false when stopped.
bool ForEachSceneStats(const QZSceneFile& file, const std::function<bool(const SceneStats&)>& each);

struct CodeCount {
    std::uint8_t code;
    std::int64_t count;
};

// The atom codes that occur, in increasing order, with their counts.
std::vector<CodeCount> CodesPresent(const SceneStats& stats);

// The counts of a run of scenes as series against time, for plots and
// tables. A code's series starts with zeros for the scenes before it first
// appears and stops at the last scene that has it: atomCount() gives 0
// beyond.
struct StatsSeries {
    std::vector<int> scene;
    std::vector<double> time;
    std::array<std::vector<std::int64_t>, 4> bonds;  // by BondKind
    std::map<std::uint8_t, std::vector<std::int64_t>> atoms;

    void add(const SceneStats& stats);
    std::size_t size() const { return time.size(); }
    std::int64_t atomCount(std::uint8_t code, std::size_t index) const;
    // The scene (from 1) whose time lies nearest to t; 0 when empty.
    int sceneNearest(double t) const;
};

} // namespace rv::view
