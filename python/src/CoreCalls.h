#pragma once
// The core functions whose home is moving, each reached from the module
// through this one place: scene times, what a bond code means, the stored
// coordinate scale, and the Make run.
#include "common/RunContext.h"
#include "make/MakeInputs.h"
#include "make/SceneSource.h"
#include "qzformat/QZRecords.h"

#include <cstdint>
#include <string>

namespace rv::py {

// The time of scene `index` (from 0) of a file with this header.
double SceneTimeOf(const TQZHeader& h, std::int64_t index);

// A stored coordinate in the file's length unit (hundredths x 0.01, as
// "QZ to pos. file" writes it).
double StoredToLength(std::int32_t stored);

// The kind of a bond code: 0 for 1-1, 1 for 1-2, 2 for 2-2, 3 for others.
int BondKindIndex(std::uint8_t code);
// The names of the kinds, by index: "1-1", "1-2", "2-2", "other".
const std::string& BondKindLabel(int index);

// The Make run on the scenes of `scenes`, with no default colour kept
// from an earlier run.
RunOutcome RunMakeQZ(const MakeInputs& inputs, const RunContext& ctx, SceneSource& scenes);

} // namespace rv::py
