#pragma once
// What the status bar says of a picked atom: its number and molecule, its
// colour code and what it means, where it is, and the bonds of its molecule
// in this scene; and the distance between two picked atoms.
#include "qzformat/QZRecords.h"
#include "viewer/core/SceneGeometry.h"

#include <cstdint>
#include <span>
#include <string>

namespace rv::view {

// The molecule (from 1) of atom `index` (from 0): MolType atoms a molecule,
// one when MolType is 0.
std::int64_t MoleculeOf(const TQZHeader& h, std::int64_t index);

// "Atom 8, molecule 3: colour 14 yellow: 1 bond (first group) / colour 14
// (second group); at (1.50, 2.00, -0.25); bonds of molecule 3: 7-8 1-1 bond
// (t 0), ..." At most `maxBonds` bonds are listed, then how many more there
// are.
std::string DescribeAtom(const TQZHeader& h, std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds,
                         std::int64_t index, int maxBonds = 8);

// The distance between atoms i and j (from 0) by the nearest image in the
// region of the header.
double AtomDistance(const TQZHeader& h, std::span<const TAtomRecord> atoms, std::int64_t i, std::int64_t j);

// "Atoms 8 and 12: distance 1.234 (nearest image)".
std::string DescribeDistance(const TQZHeader& h, std::span<const TAtomRecord> atoms, std::int64_t i, std::int64_t j);

} // namespace rv::view
