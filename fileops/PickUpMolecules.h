#pragma once
#include "common/RunContext.h"
#include "qzformat/QZRecords.h"
#include "runframe/RunFrame.h"

#include <functional>
#include <optional>
#include <string>

namespace rv {

// Asked once the input is open, with its header; gives the molecule list as
// typed (see MoleculeList.h), or no value when the user cancels.
using MoleculeDialog = std::function<std::optional<std::string>(const TQZHeader&)>;

// Writes only the listed molecules of Input 1, in every scene. Bonds that
// touch a dropped molecule are marked unused; the others are renumbered.
// A cancelled dialog creates nothing.
RunOutcome PickUpMolecules(const FileOpPaths& paths, const MoleculeDialog& dialog, const RunContext& ctx);

} // namespace rv
