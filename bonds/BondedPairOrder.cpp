#include "bonds/BondedPairOrder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>

namespace rv {
namespace {

// A radix sort takes keys of this many bits in one round; wider keys take
// rounds of as equal a width as fits.
constexpr int MostDigitBits = 16;

int KeyBits(int low, int high)
{
    return std::bit_width(static_cast<std::uint32_t>(std::max(high - low - 1, 0)));
}

// Puts the pairs in the order of key(p) - low, which lies in [0, high - low),
// keeping the order of pairs of equal keys: a radix sort, whose memory
// access streams where a sort by comparison or a scatter over a large range
// would jump about.
template <class Key>
void SortByKey(std::vector<BondedPair>& pairs, std::vector<BondedPair>& scratch, int low, int high, Key key)
{
    const int bits = KeyBits(low, high);
    const int rounds = (bits + MostDigitBits - 1) / MostDigitBits;
    if (rounds == 0)
        return;
    const int digitBits = (bits + rounds - 1) / rounds;
    const std::uint32_t mask = (1u << digitBits) - 1;
    std::vector<std::size_t> start(std::size_t{mask} + 2);
    scratch.resize(pairs.size());
    for (int shift = 0; shift < bits; shift += digitBits) {
        const auto digit = [&](const BondedPair& p) {
            return (static_cast<std::uint32_t>(key(p) - low) >> shift) & mask;
        };
        std::fill(start.begin(), start.end(), 0);
        for (const BondedPair& p : pairs)
            ++start[digit(p) + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (const BondedPair& p : pairs)
            scratch[start[digit(p)]++] = p;
        pairs.swap(scratch);
    }
}

} // namespace

// Puts the pairs in the order of j and then k: a round by k and a round by
// j where each takes one, else rounds by j and an insertion sort that
// finishes the few pairs of each j in one pass.
void SortBondedPairs(std::vector<BondedPair>& pairs, std::vector<BondedPair>& scratch, const BondPass& pass)
{
    const auto k = [](const BondedPair& p) { return p.k; };
    const auto j = [](const BondedPair& p) { return p.j; };
    if (KeyBits(pass.kBegin, pass.kEnd) <= MostDigitBits && KeyBits(pass.jBegin, pass.jEnd) <= MostDigitBits) {
        SortByKey(pairs, scratch, pass.kBegin, pass.kEnd, k);
        SortByKey(pairs, scratch, pass.jBegin, pass.jEnd, j);
        return;
    }
    SortByKey(pairs, scratch, pass.jBegin, pass.jEnd, j);
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        const BondedPair p = pairs[i];
        std::size_t h = i;
        for (; h > 0 && pairs[h - 1].j == p.j && pairs[h - 1].k > p.k; --h)
            pairs[h] = pairs[h - 1];
        pairs[h] = p;
    }
}

} // namespace rv
