#pragma once
#include "common/RunContext.h"
#include "qzformat/QZRecords.h"
#include "runframe/RunFrame.h"

#include <functional>
#include <optional>
#include <string>

namespace rv {

// The three texts of the scene range dialog, as typed.
struct SceneRangeTexts {
    std::string from;
    std::string to;
    std::string step;
};

// Asked once the input is open, with its header; no value when the user cancels.
using SceneRangeDialog = std::function<std::optional<SceneRangeTexts>(const TQZHeader&)>;

// Writes every Step-th scene of Input 1 from scene From up to scene To,
// with Time0 and Dt rewritten to fit. A cancelled dialog creates nothing.
RunOutcome PickUpScenes(const FileOpPaths& paths, const SceneRangeDialog& dialog, const RunContext& ctx);

} // namespace rv
