#pragma once
// The Make-QZ run: the position file's scenes, coloured and bonded, written
// as a QZ file in the chosen width.
#include "common/RunContext.h"
#include "make/MakeInputs.h"
#include "make/SceneSource.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rv {

// A bond table that overflowed: the scene (of the input) whose bonds did
// not fit, and the records they take.
struct BondOverflow {
    int scene = 0;
    std::int64_t recordsNeeded = 0;
};

// How a Make run ended.
struct MakeResult {
    // Stopped when the user stopped the run or the bond table overflowed
    // before the last scene, the QZ file then holding the complete scenes
    // written; Done when every scene was written and the file handed to
    // ctx.shell.
    RunOutcome outcome = RunOutcome::Done;
    // The default colour of the second group, which outlives runs: the
    // colour field's value while that field is enabled, else the one the
    // run was given.
    int defaultColor = 0;
    // The overflow of the bond table, in whichever scene (the last one's
    // too, which lets the run complete).
    std::optional<BondOverflow> overflow;
};

// Converts every text of `inputs` and refuses bad values before the output
// is created (Refusal, ConversionError, FileError); an empty position or QZ
// name is refused too. `defaultColor` is the default colour of the second
// group that the last run left.
//
// A position or mask file that ends inside the scenes throws FileError
// naming the file and the scene, and the QZ file keeps the complete scenes
// (none kept: an older file of its name stays as it was).
//
// inputs.threads read and bond the scenes (ScenePipeline); the file is the
// same for any number. With a scene range, the file holds scenes
// firstScene..lastScene and starts at the time of the first; the scenes
// before it are passed over before the output exists, and a range outside
// 1..NScene is refused.
MakeResult MakeQZ(const MakeInputs& inputs, int defaultColor, const RunContext& ctx);

// The same run with the scenes taken from `scenes` instead of the position
// file's text; inputs.posFile names that input (its head is not read).
MakeResult MakeQZ(const MakeInputs& inputs, int defaultColor, const RunContext& ctx, SceneSource& scenes);

// "Bond number exceeded the limit!" and which scene needed how many records.
std::string BondOverflowMessage(const BondOverflow& overflow, int nBond);

} // namespace rv
