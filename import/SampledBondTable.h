#pragma once
// The bond table of a run made from a trajectory when the user names no
// size for it: the bonds of its first and last frames (a run that starts
// from a lattice or is compressed has more later), found as the run finds
// them, with room for the frames between, whose bonds come and go.
#include "bonds/CalcBond.h"
#include "import/ImportedTrajectory.h"

#include <cstdint>

namespace rv {

struct ChosenBondTable {
    int lastFrame = 1;            // the frames sampled: 1 and this one
    std::int64_t sampled = 0;     // the records the bonds of the sampled frames take, at most
    std::int64_t records = 0;     // NBond: a quarter more, and at least MinBondRecords
};

inline constexpr std::int64_t MinBondRecords = 100;

// `trajectory` is opened to make frame 1 and frame `frames`, the last
// (FramesMade{.first = frames, .frameOne = true}), and is read to its end.
// Each frame's bonds are found in its own box and periodic axes.
ChosenBondTable ChooseBondTable(ImportedTrajectory& trajectory, int frames, const MoleculeGroups& groups,
                                const BondLengths& lengths);

} // namespace rv
