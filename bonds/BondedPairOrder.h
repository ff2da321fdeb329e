#pragma once
// The bonded pairs a search finds, and their order in the bond table.
#include "bonds/CalcBondPasses.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace rv {

// A pair j < k that the pair test bonds, with its grade.
struct BondedPair {
    int j, k, grade;
};

// Memory for putting pairs in order, which a caller may reuse from search
// to search.
struct PairOrderScratch {
    std::vector<std::uint64_t> dealt, sorted;
    std::vector<BondedPair> run;
    std::vector<std::size_t> start, lowStart;
};

// Hands the pairs of `pass` to `visit` in the order of j and then k (equal
// pairs in the order they have), a run of them at a time, each run while it
// is still in the cache. Leaves `pairs` in no particular order.
void ForEachInOrder(std::vector<BondedPair>& pairs, PairOrderScratch& scratch, const BondPass& pass,
                    const std::function<void(std::span<const BondedPair>)>& visit);

} // namespace rv
