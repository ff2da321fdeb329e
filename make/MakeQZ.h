#pragma once
// The Make-QZ run: the position file's scenes, coloured and bonded, written
// as a QZ file in the chosen width.
#include "common/RunContext.h"
#include "make/MakeInputs.h"
#include "make/SceneSource.h"

namespace rv {

// Converts every text of `inputs` and refuses bad values before the output
// is created (Refusal, ConversionError, FileError). `defaultColor` is the
// default colour of the second group that outlives runs: it takes the
// colour field's value while that field is enabled.
//
// Returns Nothing when the position or QZ name is empty; Stopped when the
// user stopped the run or the bond table overflowed before the last scene,
// the QZ file then holding the complete scenes written; Done when every
// scene was written and the file handed to ctx.shell. A position or mask
// file that ends inside the scenes throws FileError naming the file and
// the scene, and the QZ file keeps the complete scenes.
//
// inputs.threads read and bond the scenes (ScenePipeline); the file is the
// same for any number. With a scene range, the file holds scenes
// firstScene..lastScene and starts at the time of the first; the scenes
// before it are passed over before the output exists, and a range outside
// 1..NScene is refused.
RunOutcome MakeQZ(const MakeInputs& inputs, int& defaultColor, const RunContext& ctx);

// The same run with the scenes taken from `scenes` instead of the position
// file's text; inputs.posFile names that input (its head is not read).
RunOutcome MakeQZ(const MakeInputs& inputs, int& defaultColor, const RunContext& ctx, SceneSource& scenes);

} // namespace rv
