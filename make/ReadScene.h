#pragma once
// Reading one scene of a position file into the atom buffer, and colouring
// the second group from the mask file or with the default colour.
#include "bonds/MoleculeGroups.h"
#include "make/SceneText.h"
#include "posfile/PosTextReader.h"
#include "qzformat/QZRecords.h"

#include <cstdint>
#include <span>
#include <type_traits>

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
//
// The mask is read from the file (PosTextReader) or from a scene's words
// taken from it (WordsReader): the same numbers and the same failures.
template <class MaskReader = PosTextReader>
void ReadScene(int scene, PosTextReader& pos, std::type_identity_t<MaskReader>* mask, int defaultColor,
               const MoleculeGroups& groups, std::span<TAtomRecord> atoms);

extern template void ReadScene<PosTextReader>(int, PosTextReader&, PosTextReader*, int, const MoleculeGroups&,
                                             std::span<TAtomRecord>);
extern template void ReadScene<WordsReader>(int, PosTextReader&, WordsReader*, int, const MoleculeGroups&,
                                           std::span<TAtomRecord>);

} // namespace rv
