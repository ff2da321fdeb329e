#pragma once
#include "common/RunContext.h"
#include "runframe/RunFrame.h"

namespace rv {

// Writes the coordinates of Input 1 back out as a position file: three head
// lines (MolType NMol NScene; the region sizes; Time0 Dt), then one line
// "x y z" per atom, scene after scene, tab-separated. The output is not
// handed to the desktop.
RunOutcome WritePositionFile(const FileOpPaths& paths, const RunContext& ctx);

} // namespace rv
