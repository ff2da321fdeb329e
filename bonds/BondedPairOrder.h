#pragma once
// The bonded pairs a search finds, and their order in the bond table.
#include "bonds/CalcBondPasses.h"

#include <vector>

namespace rv {

// A pair j < k that the pair test bonds, with its grade.
struct BondedPair {
    int j, k, grade;
};

// Puts the pairs of `pass` in the order of j and then k. `scratch` is
// memory the caller may reuse from search to search.
void SortBondedPairs(std::vector<BondedPair>& pairs, std::vector<BondedPair>& scratch, const BondPass& pass);

} // namespace rv
