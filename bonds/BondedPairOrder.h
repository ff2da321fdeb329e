#pragma once
// The bonded pairs a search finds, and their order in the bond table.
#include "bonds/CalcBondPasses.h"

#include <functional>
#include <span>
#include <vector>

namespace rv {

// A pair j < k that the pair test bonds, with its grade.
struct BondedPair {
    int j, k, grade;
};

// Hands the pairs of `pass` to `visit` in the order of j and then k (equal
// pairs in the order they have), a run of them at a time, each run while it
// is still in the cache. Leaves `pairs` in no particular order; `scratch`
// is memory the caller may reuse from search to search.
void ForEachInOrder(std::vector<BondedPair>& pairs, std::vector<BondedPair>& scratch, const BondPass& pass,
                    const std::function<void(std::span<const BondedPair>)>& visit);

} // namespace rv
