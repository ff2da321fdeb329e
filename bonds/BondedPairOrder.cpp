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
// the order of items of equal digits, into `to`. `start` is scratch memory.
template <class Item, class Digit>
void CountingSort(std::span<const Item> from, Item* to, std::vector<std::size_t>& start, std::uint32_t digits,
                  Digit digit)
{
    start.assign(std::size_t{digits} + 1, 0);
    for (const Item& p : from)
        ++start[digit(p) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    for (const Item& p : from)
        to[start[digit(p)]++] = p;
}

// A pair dealt into a bucket, packed in 64 bits, a third narrower than the
// pair, so that the dealing moves less through memory: from the top, the
// low bits of j - jBegin (the bucket holds the high ones), k - kBegin and
// the grade (0 to 9). The order of the keys without the grade is that of j
// and then k.
using PackedPair = std::uint64_t;
constexpr int GradeBits = 4;
constexpr int PartnerBits = 31;
constexpr int LowShift = PartnerBits + GradeBits;

// Puts keys already in the order of j in the order of k within each j,
// keeping the order of equal pairs: the pairs of one j are few.
void SortEachFirstByPartner(std::span<PackedPair> keys)
{
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const PackedPair key = keys[i];
        std::size_t h = i;
        for (; h > 0 && keys[h - 1] >> GradeBits > key >> GradeBits; --h)
            keys[h] = keys[h - 1];
        keys[h] = key;
    }
}

} // namespace

// Where there are many molecules, a counting sort deals the pairs, packed,
// into buckets by the high bits of j; then each bucket, in the cache, takes
// a counting sort by the low bits of j and an insertion sort by k. Only the
// dealing jumps about the memory, and over no more places than a cache
// holds lines; the sorted pairs are never written back to memory that left
// the cache.
void ForEachInOrder(std::vector<BondedPair>& pairs, PairOrderScratch& scratch, const BondPass& pass,
                    const std::function<void(std::span<const BondedPair>)>& visit)
{
    const int bits = KeyBits(pass.jBegin, pass.jEnd);
    const int kBits = KeyBits(pass.kBegin, pass.kEnd);
    std::vector<std::size_t>& start = scratch.start;
    if (bits <= MostSmallRangeBits && kBits <= MostSmallRangeBits) {
        std::vector<BondedPair>& byPartner = scratch.run;
        byPartner.resize(pairs.size());
        CountingSort<BondedPair>(pairs, byPartner.data(), start, 1u << kBits, [&](const BondedPair& p) {
            return static_cast<std::uint32_t>(p.k - pass.kBegin);
        });
        CountingSort<BondedPair>(byPartner, pairs.data(), start, 1u << bits, [&](const BondedPair& p) {
            return static_cast<std::uint32_t>(p.j - pass.jBegin);
        });
        visit(pairs);
        return;
    }
    const int lowBits = std::max(std::min(bits, BucketBits), bits - MostBucketBits);
    const std::uint32_t lowMask = (1u << lowBits) - 1;
    const auto offset = [&](const BondedPair& p) { return static_cast<std::uint32_t>(p.j - pass.jBegin); };

    std::vector<std::size_t>& bucketEnd = start;
    bucketEnd.assign((std::size_t{1} << (bits - lowBits)) + 1, 0);
    for (const BondedPair& p : pairs)
        ++bucketEnd[(offset(p) >> lowBits) + 1];
    std::partial_sum(bucketEnd.begin(), bucketEnd.end(), bucketEnd.begin());
    std::vector<PackedPair>& dealt = scratch.dealt;
    dealt.resize(pairs.size());
    for (const BondedPair& p : pairs) {
        dealt[bucketEnd[offset(p) >> lowBits]++] =
            PackedPair{offset(p) & lowMask} << LowShift |
            PackedPair{static_cast<std::uint32_t>(p.k - pass.kBegin)} << GradeBits |
            static_cast<std::uint32_t>(p.grade);
    }
    // Each bucket's start has moved on to its end.
    bucketEnd.pop_back();
    std::vector<PackedPair>& sorted = scratch.sorted;
    std::vector<BondedPair>& run = scratch.run;
    std::size_t first = 0;
    std::int64_t bucketJ = pass.jBegin;  // the first j of the bucket
    for (const std::size_t last : bucketEnd) {
        if (first != last) {
            sorted.resize(last - first);
            const auto lowJ = [](PackedPair key) { return static_cast<std::uint32_t>(key >> LowShift); };
            CountingSort<PackedPair>(std::span(dealt).subspan(first, last - first), sorted.data(), scratch.lowStart,
                                     lowMask + 1, lowJ);
            SortEachFirstByPartner(sorted);
            run.resize(sorted.size());
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                const PackedPair key = sorted[i];
                run[i] = {static_cast<int>(bucketJ + static_cast<std::int64_t>(key >> LowShift)),
                          pass.kBegin + static_cast<int>(key >> GradeBits & ((PackedPair{1} << PartnerBits) - 1)),
                          static_cast<int>(key & ((1u << GradeBits) - 1))};
            }
            visit(run);
        }
        first = last;
        bucketJ += std::int64_t{lowMask} + 1;
    }
}

} // namespace rv
