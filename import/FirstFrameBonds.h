#pragma once
// The bond table of a run made from a trajectory when the user names no
// size for it: the bonds of the first frame, found as the run finds them,
// with room for the frames after it, whose bonds come and go.
#include "bonds/CalcBond.h"
#include "import/ImportedTrajectory.h"

#include <cstdint>

namespace rv {

struct ChosenBondTable {
    std::int64_t firstFrame = 0;  // the records the first frame's bonds take
    std::int64_t records = 0;     // NBond: a quarter more, and at least MinBondRecords
};

inline constexpr std::int64_t MinBondRecords = 100;

// `trajectory` is opened to make its first frame (FramesMade{.frameOne}):
// its next scene is that frame's.
ChosenBondTable ChooseBondTable(ImportedTrajectory& trajectory, const MoleculeGroups& groups,
                                const RegionSizes& region, const BondLengths& lengths);

} // namespace rv
