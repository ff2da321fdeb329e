#pragma once
// Reading one scene of a position file into the atom buffer, and colouring
// the second group from the mask file or with the default colour.
#include "bonds/MoleculeGroups.h"
#include "posfile/PosTextReader.h"
#include "qzformat/QZRecords.h"

#include <cstdint>
#include <span>

namespace rv {

// Reads scene `scene` (from 1) of `pos` into `atoms` (NMol x atoms per
// molecule records). First-group colours are left as they are; each
// second-group molecule gets one colour for all its atoms: from `mask` (one
// integer, its low 8 bits) in scenes after the first when a mask file is in
// use, else `defaultColor`.
//
// Throws FileError naming the file and the scene when the position or mask
// file ends or holds a non-number, and Refusal naming the value when a
// coordinate does not fit.
void ReadScene(int scene, PosTextReader& pos, PosTextReader* mask, int defaultColor, const MoleculeGroups& groups,
               std::span<TAtomRecord> atoms);

} // namespace rv
