#pragma once
// The three passes of a bond search and the bond table they fill. Every way
// of finding bonded pairs hands them to one BondRecordFill, pass by pass and
// in the order of j and then k, so every way fills the table alike.
#include "bonds/BondCriterion.h"
#include "bonds/CalcBond.h"
#include "bonds/MoleculeGroups.h"
#include "qzformat/BondCodes.h"
#include "qzformat/QZRecords.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace rv {

// One kind of pair: molecules j in [jBegin, jEnd) with k in [kBegin, kEnd)
// and k > j, bonded below `length`.
struct BondPass {
    int jBegin = 0, jEnd = 0;
    int kBegin = 0, kEnd = 0;
    double length = 0;
    BondKind kind = BondKind::Group11;  // with the grade, gives a record's colour
    bool countsBonds = false;  // 1-1 bonds colour the first group

    // Both molecules come from one group, so each pair is met once.
    bool withinGroup() const { return jBegin == kBegin; }
    bool hasPairs() const { return jBegin < jEnd && kBegin < kEnd && !(withinGroup() && jEnd - jBegin < 2); }
};

// Passes 1-1, 1-2 and 2-2, in the order their records fill the table.
std::array<BondPass, 3> BondPasses(const MoleculeGroups& groups, const BondLengths& lengths);

// The 1-1 bonds of a first-group molecule, counted up to 4: no colour
// tells more.
using BondCount = std::uint8_t;

// The bond table of one search, filled front to back, and the 1-1 bond
// counts that colour the first group.
class BondRecordFill {
public:
    // `bondCounts` is storage the caller may reuse from search to search.
    BondRecordFill(const MoleculeGroups& groups, std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds,
                   std::vector<BondCount>& bondCounts);

    // Records the bonded pair j < k of `pass`. False when the table was
    // already full: the overflow that ends the search.
    bool add(const BondPass& pass, int j, int k, int grade)
    {
        if (pass.countsBonds) {
            count(j);
            count(k);
        }
        if (filled_ == bonds_.size())
            return false;
        bonds_[filled_++] = {BondCode(pass.kind, grade), atomNumber(j), atomNumber(k)};
        return true;
    }

    // Starts fetching molecule m's bond count for an add() a little later:
    // in the order of j the partners k lie all over the counts, which in a
    // large scene do not fit in the nearest caches.
    void prefetchCount(int m) const { __builtin_prefetch(bondCounts_.data() + m, 1); }

    std::size_t freeRecords() const { return bonds_.size() - filled_; }
    std::size_t atomsPerMolecule() const { return perMolecule_; }
    std::span<const TAtomRecord> atoms() const { return atoms_; }
    const TAtomRecord& firstAtom(int m) const { return atoms_[static_cast<std::size_t>(m) * perMolecule_]; }

    // The end of a complete search: the rest of the table is unused, and each
    // first-group molecule takes the colour of its bond count.
    void markRestUnused();
    void colourFirstGroup();

private:
    void count(int m)
    {
        BondCount& c = bondCounts_[static_cast<std::size_t>(m)];
        c = static_cast<BondCount>(c < 4 ? c + 1 : 4);
    }
    std::int32_t atomNumber(int m) const { return static_cast<std::int32_t>(std::int64_t{m} * perMolecule_ + 1); }

    int nMol1_;
    std::size_t perMolecule_;
    std::span<TAtomRecord> atoms_;
    std::span<TBondRecord> bonds_;
    std::vector<BondCount>& bondCounts_;
    std::size_t filled_ = 0;
};

// Tests every pair of `pass` in the order of j and then k. False on overflow.
bool SearchAllPairs(const BondPass& pass, const RegionSizes& region, BondRecordFill& fill);

} // namespace rv
