#include "bonds/BondedPairOrder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <span>

namespace rv {
namespace {

// The pairs are first dealt into buckets of 2^BucketBits values of j (or
// more, so that there are no more than 2^MostBucketBits buckets): a bucket
// then holds a few thousand pairs, which stay in the cache while the bucket
// is sorted.
constexpr int BucketBits = 10;
constexpr int MostBucketBits = 16;

// Where both molecule ranges take no more bits than this, all pairs stay in
// the cache and take a counting sort by k and one by j instead, which needs
// no insertion sort: its mispredicted branches cost more there.
constexpr int MostSmallRangeBits = 16;

int KeyBits(int low, int high)
{
    return std::bit_width(static_cast<std::uint32_t>(std::max(high - low - 1, 0)));
}

// Puts `from` in the order of digit(p), which lies in [0, digits), keeping
// the order of pairs of equal digits, into `to`. `start` is scratch memory.
template <class Digit>
void CountingSort(std::span<const BondedPair> from, BondedPair* to, std::vector<std::size_t>& start,
                  std::uint32_t digits, Digit digit)
{
    start.assign(std::size_t{digits} + 1, 0);
    for (const BondedPair& p : from)
        ++start[digit(p) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    for (const BondedPair& p : from)
        to[start[digit(p)]++] = p;
}

// Puts pairs already in the order of j in the order of k within each j: the
// pairs of one j are few.
void SortEachFirstByPartner(std::span<BondedPair> pairs)
{
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        const BondedPair p = pairs[i];
        std::size_t h = i;
        for (; h > 0 && pairs[h - 1].j == p.j && pairs[h - 1].k > p.k; --h)
            pairs[h] = pairs[h - 1];
        pairs[h] = p;
    }
}

} // namespace

// Where there are many molecules, a counting sort deals the pairs into
// buckets by the high bits of j; then each bucket, in the cache, takes a
// counting sort by the low bits of j and an insertion sort by k. Only the
// dealing jumps about the memory, and over no more places than a cache
// holds lines; the sorted pairs are never written back to memory that left
// the cache.
void ForEachInOrder(std::vector<BondedPair>& pairs, std::vector<BondedPair>& scratch, const BondPass& pass,
                    const std::function<void(std::span<const BondedPair>)>& visit)
{
    const int bits = KeyBits(pass.jBegin, pass.jEnd);
    const int kBits = KeyBits(pass.kBegin, pass.kEnd);
    std::vector<std::size_t> start;
    scratch.resize(pairs.size());
    if (bits <= MostSmallRangeBits && kBits <= MostSmallRangeBits) {
        CountingSort(pairs, scratch.data(), start, 1u << kBits,
                     [&](const BondedPair& p) { return static_cast<std::uint32_t>(p.k - pass.kBegin); });
        CountingSort(scratch, pairs.data(), start, 1u << bits,
                     [&](const BondedPair& p) { return static_cast<std::uint32_t>(p.j - pass.jBegin); });
        visit(pairs);
        return;
    }
    const int lowBits = std::max(std::min(bits, BucketBits), bits - MostBucketBits);
    const std::uint32_t lowMask = (1u << lowBits) - 1;
    const auto offset = [&](const BondedPair& p) { return static_cast<std::uint32_t>(p.j - pass.jBegin); };

    std::vector<std::size_t>& bucketEnd = start;
    CountingSort(pairs, scratch.data(), bucketEnd, 1u << (bits - lowBits),
                 [&](const BondedPair& p) { return offset(p) >> lowBits; });
    // Each bucket's start has moved on to its end.
    bucketEnd.pop_back();
    std::vector<std::size_t> lowStart;
    std::vector<BondedPair> run;
    std::size_t first = 0;
    for (const std::size_t last : bucketEnd) {
        if (first == last)
            continue;
        run.resize(last - first);
        CountingSort(std::span(scratch).subspan(first, last - first), run.data(), lowStart, lowMask + 1,
                     [&](const BondedPair& p) { return offset(p) & lowMask; });
        SortEachFirstByPartner(run);
        visit(run);
        first = last;
    }
}

} // namespace rv
