#pragma once
// `qztool import`: a trajectory written as a position file whose head holds
// MolType, NMol1, NMol2, NScene, the box and the times, and beside it a setup
// file whose header layout reads that head.
#include "common/RunContext.h"
#include "import/ImportedTrajectory.h"

#include <string>

namespace rv {

// The setup file written beside an imported position file: its name with ".ini".
std::string ImportedSetupPath(const std::string& output);

// Streams every scene into `output` (the head is written padded first and
// again at the end, when the number of scenes is known) and writes the setup
// file. A failure removes both outputs and throws; a stop keeps the complete
// scenes with a head that counts them. Closing notices go to ctx.notices.
RunOutcome ImportToPositionFile(ImportedTrajectory& trajectory, const std::string& output, const RunContext& ctx);

} // namespace rv
