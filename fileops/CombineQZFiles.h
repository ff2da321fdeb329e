#pragma once
#include "common/RunContext.h"
#include "runframe/RunFrame.h"

namespace rv {

// Puts the systems of two files with the same times side by side: every
// output scene holds Input 1's atoms, then Input 2's, and the bonds of both,
// Input 2's renumbered after Input 1's atoms. The output has MolType 0.
RunOutcome CombineQZFiles(const FileOpPaths& paths, const RunContext& ctx);

} // namespace rv
