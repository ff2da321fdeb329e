#pragma once
// What the colours of a scene mean: the atom codes it uses, and the bond
// kinds, each with its colour and a line of text.
#include "qzformat/QZRecords.h"
#include "viewer/core/Palette.h"

#include <span>
#include <string>
#include <vector>

namespace rv::view {

struct LegendEntry {
    Rgb colour;
    std::string text;
};

// Atom codes in increasing order with their atom counts, then the bond kinds
// present (shown in their shortest-bond colour).
std::vector<LegendEntry> LegendFor(std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds,
                                   const Palette& palette);

} // namespace rv::view
