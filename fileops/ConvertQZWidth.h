#pragma once
#include "common/RunContext.h"
#include "runframe/RunFrame.h"

namespace rv {

// Rewrites Input 1 in the other width (QZ16 -> QZ32, QZ32 -> QZ16) as Output.
RunOutcome ConvertQZWidth(const FileOpPaths& paths, const RunContext& ctx);

} // namespace rv
