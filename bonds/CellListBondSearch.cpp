#include "bonds/CellListBondSearch.h"

#include "bonds/BondedPairOrder.h"
#include "bonds/CalcBondFastGrade.h"
#include "bonds/OnThreads.h"

#include <algorithm>
#include <cstdint>

namespace rv {
namespace {

// Enough cells for about two per molecule, never fewer than 27.
std::size_t MaxCells(int molecules)
{
    return 2 * static_cast<std::size_t>(molecules) + 27;
}

// Candidates wait in batches of this many for their pair tests.
constexpr std::size_t CandidateBatch = 256;

void SortByPartner(std::vector<BondedPair>::iterator first, std::vector<BondedPair>::iterator last)
{
    std::sort(first, last, [](const BondedPair& a, const BondedPair& b) { return a.k < b.k; });
}

// Tests the queued candidates and keeps the bonded pairs. The tests run
// apart from the search for candidates: in a loop of their own the steps of
// one test overlap those of the next, where tests interleaved with the
// search's branches wait for each of them.
template <class Candidate>
void TestCandidates(const FastBondGrade& bondGrade, std::vector<Candidate>& candidates, std::vector<BondedPair>& found)
{
    for (const Candidate& c : candidates) {
        if (const std::optional<int> grade = bondGrade(c.first, c.second))
            found.push_back({c.j, c.k, *grade});
    }
    candidates.clear();
}

// Tests the queued pairs of binned molecules, as TestCandidates does. The
// pair test depends on the atoms' distances alone, so it needs them in no
// particular order; the pair is kept as j < k.
void TestNearPairs(const FastBondGrade& bondGrade, const CellList& cells, CellList::NearPairs& near,
                   std::vector<BondedPair>& found)
{
    for (const CellList::NearPair& pair : near.pairs()) {
        const int m = cells.molecule(pair.first), n = cells.molecule(pair.second);
        if (const std::optional<int> grade = bondGrade(cells.atom(pair.first), cells.atom(pair.second)))
            found.push_back({std::min(m, n), std::max(m, n), *grade});
    }
    near.clear();
}

// The same for pairs between groups: the first of each pair binned in
// `walked`, the second in `partners`, kept in that order.
void TestPairsBetween(const FastBondGrade& bondGrade, const CellList& walked, const CellList& partners,
                      CellList::NearPairs& near, std::vector<BondedPair>& found)
{
    for (const CellList::NearPair& pair : near.pairs()) {
        if (const std::optional<int> grade = bondGrade(walked.atom(pair.first), partners.atom(pair.second)))
            found.push_back({walked.molecule(pair.first), partners.molecule(pair.second), *grade});
    }
    near.clear();
}

} // namespace

CellListBondSearch::CellListBondSearch(int threads) : blocks_(static_cast<std::size_t>(std::max(threads, 1))) {}

bool CellListBondSearch::prepare(const BondPass& pass, const RegionSizes& region)
{
    return partners_.layOut(region, pass.length, MaxCells(pass.kEnd - pass.kBegin));
}

void CellListBondSearch::bin(const BondPass& pass, const RegionSizes& region, std::span<const TAtomRecord> atoms,
                             std::size_t perMolecule)
{
    const int threads = static_cast<int>(blocks_.size());
    if (pass.withinGroup()) {
        // The walk bins the layers as it goes.
        partners_.sortByLayer(atoms, perMolecule, pass.kBegin, pass.kEnd, threads);
    } else {
        partners_.fill(atoms, perMolecule, pass.kBegin, pass.kEnd, threads);
        // Laid out as the partners' cells, so that walking it gives each j's cell.
        walk_.layOut(region, pass.length, MaxCells(pass.kEnd - pass.kBegin));
        walk_.fill(atoms, perMolecule, pass.jBegin, pass.jEnd, threads);
    }
}

std::size_t CellListBondSearch::count(const BondPass& pass, const RegionSizes& region,
                                      std::span<const TAtomRecord> atoms, std::size_t perMolecule)
{
    bin(pass, region, atoms, perMolecule);
    collectByCell(pass, region, SIZE_MAX);
    return allFound().size();
}

bool CellListBondSearch::search(const BondPass& pass, const RegionSizes& region, BondRecordFill& fill)
{
    bin(pass, region, fill.atoms(), fill.atomsPerMolecule());
    if (collectByCell(pass, region, fill.freeRecords())) {
        bool fits = true;
        ForEachInOrder(allFound(), order_, pass,
                       [&](std::span<const BondedPair> run) { fits = fits && emit(pass, run, fill); });
        return fits;
    }
    // More bonds than free records: the table overflows, and only a search
    // in the order of j finds which pairs fill it first.
    return searchInOrder(pass, region, fill);
}

std::vector<BondedPair>& CellListBondSearch::allFound()
{
    return blocks_.size() == 1 ? blocks_.front().found : found_;  // no copy of the only list
}

// Finds every bonded pair, each block of layers on a thread of its own, and
// gathers them in allFound() in no particular order. False when more than
// `limit` pairs are found; the cells are then all binned, for the search in
// the order of j.
bool CellListBondSearch::collectByCell(const BondPass& pass, const RegionSizes& region, std::size_t limit)
{
    const int threads = static_cast<int>(blocks_.size());
    const CellList& walked = pass.withinGroup() ? partners_ : walk_;
    const std::vector<int> layers = walked.layerBlocks(threads);
    std::vector<char> withinLimit(blocks_.size(), true);
    for (Block& block : blocks_)
        block.found.clear();
    // Within a group each block bins its layers a little ahead of its walk,
    // which then finds them still in the cache. A walk of a layer reads the
    // next two: the last two layers of a block are walked once every block
    // has binned its own.
    const auto lastWalked = [&](std::size_t b) { return std::max(layers[b], layers[b + 1] - 2); };
    if (pass.withinGroup()) {
        std::vector<int> heads(blocks_.size());
        RunOnThreads(threads, [&](int part) {
            const auto b = static_cast<std::size_t>(part);
            heads[b] = partners_.headOfLayers(layers[b], layers[b + 1]);
            partners_.binLayers(layers[b], heads[b], part);
        });
        RunOnThreads(threads, [&](int part) {
            const auto b = static_cast<std::size_t>(part);
            withinLimit[b] = binAndCollect(pass, region, limit, heads[b], layers[b], layers[b + 1], part);
        });
    }
    if (std::ranges::all_of(withinLimit, [](char fits) { return fits; })) {
        RunOnThreads(threads, [&](int part) {
            const auto b = static_cast<std::size_t>(part);
            const int first = pass.withinGroup() ? lastWalked(b) : layers[b];
            withinLimit[b] = collectBlock(pass, region, limit, first, layers[b + 1], blocks_[b]);
        });
    } else {
        partners_.binAllLayers(threads);
    }
    if (blocks_.size() > 1) {
        found_.clear();
        for (const Block& block : blocks_)
            found_.insert(found_.end(), block.found.begin(), block.found.end());
    }
    return std::ranges::all_of(withinLimit, [](char fits) { return fits; }) && allFound().size() <= limit;
}

// Bins layers [binnedEnd, endLayer) of the partners' cells, in the memory of
// `part` (those from `firstLayer` on are binned), and walks all but the
// last two of [firstLayer, endLayer), each once the two after it are binned.
// False as soon as more than `limit` pairs are found.
bool CellListBondSearch::binAndCollect(const BondPass& pass, const RegionSizes& region, std::size_t limit,
                                       int binnedEnd, int firstLayer, int endLayer, int part)
{
    Block& block = blocks_[static_cast<std::size_t>(part)];
    for (int layer = firstLayer; layer + 2 < endLayer; ++layer) {
        if (binnedEnd < layer + 3) {
            partners_.binLayers(binnedEnd, layer + 3, part);
            binnedEnd = layer + 3;
        }
        if (!collectBlock(pass, region, limit, layer, layer + 1, block))
            return false;
    }
    partners_.binLayers(binnedEnd, endLayer, part);
    return true;
}

// Adds to the block's list the bonded pairs whose walk starts in layers
// [firstLayer, endLayer), walking the molecules cell by cell so that the
// neighbouring cells stay in the cache. Within a group each pair is met
// once, from whichever molecule the walk reaches first; between groups from
// its first-group molecule, the walked cell's molecules against the
// partners' 27 cells around it. False as soon as more than `limit` pairs
// are found.
bool CellListBondSearch::collectBlock(const BondPass& pass, const RegionSizes& region, std::size_t limit,
                                      int firstLayer, int endLayer, Block& block) const
{
    const FastBondGrade bondGrade(region, pass.length);
    std::vector<BondedPair>& found = block.found;
    CellList::NearPairs& near = block.near;
    near.clear();
    bool withinLimit = false;
    if (pass.withinGroup()) {
        withinLimit = partners_.findPairsAfter(firstLayer, endLayer, near, [&] {
            if (near.size() >= CandidateBatch)
                TestNearPairs(bondGrade, partners_, near, found);
            return found.size() <= limit;
        });
        TestNearPairs(bondGrade, partners_, near, found);
    } else {
        withinLimit = walk_.findPairsWith(partners_, firstLayer, endLayer, near, [&] {
            if (near.size() >= CandidateBatch)
                TestPairsBetween(bondGrade, walk_, partners_, near, found);
            return found.size() <= limit;
        });
        TestPairsBetween(bondGrade, walk_, partners_, near, found);
    }
    return withinLimit && found.size() <= limit;
}

bool CellListBondSearch::searchInOrder(const BondPass& pass, const RegionSizes& region, BondRecordFill& fill)
{
    const FastBondGrade bondGrade(region, pass.length);
    std::vector<Candidate>& candidates = blocks_.front().candidates;
    for (int j = pass.jBegin; j < pass.jEnd; ++j) {
        const TAtomRecord& atom = fill.firstAtom(j);
        const int firstPartner = std::max(pass.kBegin, j + 1);
        found_.clear();
        partners_.forEachNear(partners_.locate(atom), firstPartner,
                              [&](int k, const TAtomRecord& partner) { candidates.push_back({j, k, atom, partner}); });
        TestCandidates(bondGrade, candidates, found_);
        SortByPartner(found_.begin(), found_.end());
        if (!emit(pass, found_, fill))
            return false;
    }
    return true;
}

// Fills the records of the pairs, in their order, fetching the partners'
// bond counts some pairs ahead.
bool CellListBondSearch::emit(const BondPass& pass, std::span<const BondedPair> pairs, BondRecordFill& fill)
{
    constexpr std::size_t CountAhead = 16;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (pass.countsBonds && i + CountAhead < pairs.size())
            fill.prefetchCount(pairs[i + CountAhead].k);
        if (!fill.add(pass, pairs[i].j, pairs[i].k, pairs[i].grade))
            return false;
    }
    return true;
}

} // namespace rv
