#pragma once
#include "common/RunContext.h"
#include "fileops/FileOpFrame.h"

namespace rv {

// Joins Input 2, a stretch of the same run that starts at the instant of
// Input 1's last scene, onto Input 1: every scene of Input 1, then every
// scene of Input 2 but its first, under Input 1's header.
RunOutcome ConnectQZFiles(const FileOpPaths& paths, const RunContext& ctx);

} // namespace rv
