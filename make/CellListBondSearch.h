#pragma once
// A bond pass whose candidate pairs come from cell lists, with the memory it
// reuses from scene to scene: a Make run keeps one for all its scenes.
#include "make/CalcBondPasses.h"
#include "make/CellList.h"

#include <cstddef>
#include <vector>

namespace rv {

class CellListBondSearch {
public:
    // Lays out the cells for `pass`. False when cells cannot help: the
    // region is too small for three cells of the bond length along an axis
    // (or the length is not finite). The region's sizes must be positive and
    // finite, and the pass's length positive.
    bool prepare(const BondPass& pass, const RegionSizes& region);

    // Runs the prepared pass: the same pair tests on the pairs that can bond,
    // the same records in the same order as SearchAllPairs. False on overflow,
    // at the same pair.
    bool search(const BondPass& pass, const RegionSizes& region, BondRecordFill& fill);

    // Storage for the bond counts of a search.
    std::vector<int>& bondCounts() { return bondCounts_; }

private:
    struct Partner {
        int molecule;
        int grade;
    };
    struct Run {
        std::size_t start = 0, count = 0;  // j's partners in found_
    };

    void addPartners(const BondPass& pass, const RegionSizes& region, const TAtomRecord& j,
                     const CellList::Place& place, int firstPartner);
    bool collectByCell(const BondPass& pass, const RegionSizes& region, std::size_t limit);
    bool emitRuns(const BondPass& pass, BondRecordFill& fill);
    bool searchInOrder(const BondPass& pass, const RegionSizes& region, BondRecordFill& fill);
    bool emit(const BondPass& pass, int j, Partner* first, Partner* last, BondRecordFill& fill);

    CellList partners_;  // the k molecules of a pass
    CellList walk_;      // the j molecules of a pass between groups, binned only for their order
    std::vector<Partner> found_;
    std::vector<Run> runs_;  // by j - jBegin
    std::vector<int> bondCounts_;
};

} // namespace rv
