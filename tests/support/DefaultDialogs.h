#pragma once
// The file operations' dialogs answered as a person who presses OK at once
// would: every scene, every molecule.
#include "fileops/MoleculeList.h"
#include "fileops/RunFileOperation.h"

#include <optional>
#include <string>

namespace rv::test {

inline FileOperationDialogs DefaultDialogs()
{
    return {[](const TQZHeader& h) {
                return std::optional<SceneRangeTexts>(SceneRangeTexts{"1", std::to_string(h.NScene), "1"});
            },
            [](const TQZHeader& h) { return std::optional<std::string>(AllMoleculesList(h.NMol)); }};
}

} // namespace rv::test
