#pragma once
// A bond pass whose candidate pairs come from cell lists, with the memory it
// reuses from scene to scene: a Make run keeps one for all its scenes.
// With more than one thread, blocks of cell layers are searched side by
// side, each into a list of its own; put in order, the lists give the same
// records as one thread.
#include "bonds/BondedPairOrder.h"
#include "bonds/CalcBondPasses.h"
#include "bonds/CellList.h"

#include <vector>

namespace rv {

class CellListBondSearch {
public:
    // `threads` 1 (or less) searches on the calling thread alone.
    explicit CellListBondSearch(int threads = 1);

    // Lays out the cells for `pass`. False when cells cannot help: the
    // length is not finite. The region's sizes must be finite, positive
    // along its periodic axes, and the pass's length positive.
    bool prepare(const BondPass& pass, const RegionSizes& region);

    // Runs the prepared pass: the same pair tests on the pairs that can bond,
    // the same records in the same order as SearchAllPairs. False on overflow,
    // at the same pair.
    bool search(const BondPass& pass, const RegionSizes& region, BondRecordFill& fill);

    // The bonded pairs of the prepared pass, all of them: the records a
    // table without a limit would take. Molecule m is represented by
    // atoms[m x perMolecule].
    std::size_t count(const BondPass& pass, const RegionSizes& region, std::span<const TAtomRecord> atoms,
                      std::size_t perMolecule);

    // Storage for the bond counts of a search.
    std::vector<BondCount>& bondCounts() { return bondCounts_; }

private:
    // A pair j < k to test, with the first atoms of both.
    struct Candidate {
        int j, k;
        TAtomRecord first, second;
    };

    // The pairs found in a block of layers, and its own queues of pairs to
    // test. Each block starts a cache line of its own: the threads update
    // their blocks' counts all the time, and blocks sharing a line would
    // pass it back and forth between the cores.
    struct alignas(64) Block {
        CellList::NearPairs near;  // pairs of binned molecules
        std::vector<Candidate> candidates;  // for the search in the order of j
        std::vector<BondedPair> found;
    };

    void bin(const BondPass& pass, const RegionSizes& region, std::span<const TAtomRecord> atoms,
             std::size_t perMolecule);
    bool collectByCell(const BondPass& pass, const RegionSizes& region, std::size_t limit);
    bool binAndCollect(const BondPass& pass, const RegionSizes& region, std::size_t limit, int binnedEnd,
                       int firstLayer, int endLayer, int part);
    bool collectBlock(const BondPass& pass, const RegionSizes& region, std::size_t limit, int firstLayer,
                      int endLayer, Block& block) const;
    bool searchInOrder(const BondPass& pass, const RegionSizes& region, BondRecordFill& fill);
    static bool emit(const BondPass& pass, std::span<const BondedPair> pairs, BondRecordFill& fill);
    // The pairs the blocks found.
    std::vector<BondedPair>& allFound();

    CellList partners_;  // the k molecules of a pass
    CellList walk_;      // the j molecules of a pass between groups, binned only for their order
    std::vector<Block> blocks_;  // one a thread
    // The pairs of all blocks, gathered where there are several; in the
    // search in the order of j, the pairs of one j.
    std::vector<BondedPair> found_;
    PairOrderScratch order_;
    std::vector<BondCount> bondCounts_;
};

} // namespace rv
