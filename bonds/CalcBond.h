#pragma once
// The bond search of one scene: pairs of molecules closer than their bond
// length fill the bond table, and first-group molecules are coloured by
// their number of bonds within their group.
#include "bonds/BondCriterion.h"
#include "bonds/MoleculeGroups.h"
#include "qzformat/BondCodes.h"
#include "qzformat/QZRecords.h"

#include <cstdint>
#include <span>

namespace rv {

// Bond lengths of the three kinds of pair: 1-1, 1-2 and 2-2.
struct BondLengths {
    double l11 = 0, l12 = 0, l22 = 0;
};

enum class BondTable { Complete, Overflowed };

class CellListBondSearch;

// Tests every pair of molecules, passes 1-1, 1-2, 2-2 in the order of j and
// then k, and fills `bonds` (NBond records) front to back; the unused rest
// gets Color 255. Then colours all atoms of each first-group molecule.
//
// Overflowed: a bonded pair found the table full. The search ends there:
// the records filled so far stay, nothing is marked unused and no atom is
// recoloured. A region size of 0 on a periodic axis that a pair test
// reaches throws.
//
// This plain search costs NMol x NMol / 2 pair tests; it is the reference
// that CalcBond must agree with byte for byte.
BondTable CalcBondAllPairs(const MoleculeGroups& groups, const RegionSizes& region, const BondLengths& lengths,
                           std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds);

// The same search with the same records, colours and overflow, whose cost
// grows with NMol: candidate pairs come from cell lists of a pass's bond
// length (along a periodic axis too short for three cells, one cell), and
// from all pairs where the length is not finite. `cells` keeps its memory
// for the next scene.
BondTable CalcBond(const MoleculeGroups& groups, const RegionSizes& region, const BondLengths& lengths,
                   std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds, CellListBondSearch& cells);

// The same with cell lists of its own.
BondTable CalcBond(const MoleculeGroups& groups, const RegionSizes& region, const BondLengths& lengths,
                   std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds);

// The records the bond table of this scene needs: every bonded pair of the
// three passes, found as CalcBond finds them, without a table to fill. Run
// after an overflow, to say how large NBond must be.
std::int64_t CountBondRecords(const MoleculeGroups& groups, const RegionSizes& region, const BondLengths& lengths,
                              std::span<const TAtomRecord> atoms, CellListBondSearch& cells);

} // namespace rv
