#pragma once
// Passing over a scene of a position file without converting it, with the
// mask file kept in step: a run that makes only later scenes starts here.
#include "bonds/MoleculeGroups.h"
#include "make/SceneText.h"
#include "posfile/PosTextReader.h"

#include <string>

namespace rv {

// Skips scene `scene` (from 1) of `pos`, and its mask values in `mask`
// (none for scene 1; no mask file in use: nullptr). Throws FileError naming
// the file and the scene when either ends first.
void SkipScene(int scene, PosTextReader& pos, PosTextReader* mask, const MoleculeGroups& groups);

// The same where the scene's mask values were taken as text (`mask`, null
// without a mask file) from the mask file `maskPath`.
void SkipScene(int scene, PosTextReader& pos, const WordsText* mask, const std::string& maskPath,
               const MoleculeGroups& groups);

// The mask values alone of scene `scene`, for scenes that come from elsewhere.
void SkipMaskScene(int scene, PosTextReader* mask, const MoleculeGroups& groups);

} // namespace rv
