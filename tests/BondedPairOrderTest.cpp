// Bonded pairs handed on in the order of j and then k, against std::sort,
// for passes of few molecules (sorted by k and j in turn) and of more than
// 2^16 (dealt in buckets of j values: one, many and the most there are),
// within a group and between groups, with many pairs of one j and none at
// all.
#include "bonds/BondedPairOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <tuple>

namespace rv {
namespace {

bool InOrder(const BondedPair& a, const BondedPair& b)
{
    return std::tie(a.j, a.k) < std::tie(b.j, b.k);
}

TEST(BondedPairOrder, HandsOnByFirstThenPartnerForEveryRange)
{
    struct Case {
        const char* name;
        BondPass pass;
        int pairs;
        int sameJ;  // pairs of one j in a row, as a crowded place gives
    };
    const Case cases[] = {
        {"none", {0, 100, 0, 100}, 0, 1},
        {"one molecule range", {5, 6, 5, 7}, 1, 1},
        {"within a group, few molecules", {0, 20'000, 0, 20'000}, 40'000, 1},
        {"between groups, few molecules", {0, 1'000, 1'000, 60'000}, 5'000, 3},
        {"at 2^16 molecules", {0, 65'536, 0, 65'536}, 50'000, 1},
        {"past 2^16: many buckets", {0, 70'000, 0, 70'000}, 100'000, 4},
        {"10^6 molecules, many pairs of one j", {0, 1'000'000, 0, 1'000'000}, 200'000, 40},
        {"the most buckets, wider ones", {0, 1 << 28, 0, 1 << 28}, 100'000, 2},
        {"partners across all of int", {0, 70'000, 0, std::numeric_limits<int>::max()}, 50'000, 2},
        {"few first molecules, a second group past 2^16: one bucket", {3, 9, 100'000, 300'000}, 2'000, 500},
    };
    std::mt19937 random(5);
    for (const Case& c : cases) {
        // j < k < kEnd, as a pass's pairs are.
        std::uniform_int_distribution<int> anyJ(c.pass.jBegin, std::min(c.pass.jEnd, c.pass.kEnd - 1) - 1);
        std::uniform_int_distribution<int> anyK(c.pass.kBegin, c.pass.kEnd - 1);
        std::vector<BondedPair> pairs;
        while (static_cast<int>(pairs.size()) < c.pairs) {
            const int j = anyJ(random);
            for (int n = 0; n < c.sameJ && static_cast<int>(pairs.size()) < c.pairs; ++n)
                pairs.push_back({j, std::max(anyK(random), j + 1), static_cast<int>(pairs.size() % 10)});
        }
        std::vector<BondedPair> expected = pairs;
        std::stable_sort(expected.begin(), expected.end(), InOrder);
        PairOrderScratch scratch;
        std::vector<BondedPair> visited;
        ForEachInOrder(pairs, scratch, c.pass,
                       [&](std::span<const BondedPair> run) { visited.insert(visited.end(), run.begin(), run.end()); });
        ASSERT_EQ(visited.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < visited.size(); ++i) {
            ASSERT_EQ(std::tie(visited[i].j, visited[i].k, visited[i].grade),
                      std::tie(expected[i].j, expected[i].k, expected[i].grade))
                << c.name << ", pair " << i;
        }
    }
}

} // namespace
} // namespace rv
