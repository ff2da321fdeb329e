// The double-precision pair test against BondGrade: the same answer for
// every pair, above all for those on its boundaries (a bond length apart,
// on a grade boundary, half a period apart, one or many periods away).
#include "bonds/CalcBondFastGrade.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <random>

namespace rv {
namespace {

using Random = std::mt19937_64;

int Uniform(Random& rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// Offsets (hundredths) whose length is a whole number of hundredths.
struct WholeOffset {
    std::array<int, 3> v;
    int length;
};
constexpr WholeOffset WholeOffsets[] = {
    {{3, 4, 0}, 5}, {{1, 2, 2}, 3}, {{2, 3, 6}, 7}, {{1, 4, 8}, 9}, {{2, 6, 9}, 11}, {{0, 0, 1}, 1},
};

// A pair of places (hundredths) and the test it meets.
struct Pair {
    RegionSizes region;
    double length;
    TAtomRecord p, q;
};

// Sizes of 3 to 40 bond lengths, in whole hundredths, and a pair whose
// second molecule lies `offset` away from the first, `periods` regions on.
Pair Place(Random& rng, double length, const std::array<int, 3>& offset, const std::array<int, 3>& periods)
{
    const int lengthHundredths = static_cast<int>(std::lround(length * 100));
    std::array<int, 3> sizes{};
    for (int& size : sizes)
        size = Uniform(rng, 3 * lengthHundredths + 2, 40 * lengthHundredths);
    Pair pair{{sizes[0] / 100.0, sizes[1] / 100.0, sizes[2] / 100.0}, length, {}, {}};
    std::array<std::int32_t, 3> p{}, q{};
    for (std::size_t a = 0; a < 3; ++a) {
        p[a] = Uniform(rng, -sizes[a], 2 * sizes[a]);
        q[a] = p[a] + (Uniform(rng, 0, 1) ? offset[a] : -offset[a]) + periods[a] * sizes[a];
    }
    pair.p = {0, p[0], p[1], p[2]};
    pair.q = {0, q[0], q[1], q[2]};
    return pair;
}

double RandomLength(Random& rng)
{
    return Uniform(rng, 50, 400) / 100.0;
}

std::array<int, 3> NoPeriods(Random&)
{
    return {0, 0, 0};
}

std::array<int, 3> NearPeriods(Random& rng)
{
    return {Uniform(rng, -1, 1), Uniform(rng, -1, 1), Uniform(rng, -1, 1)};
}

struct Kind {
    const char* name;
    std::function<Pair(Random&)> make;
};

std::vector<Kind> Kinds()
{
    return {
        {"within reach, up to a period apart",
         [](Random& rng) {
             const double length = RandomLength(rng);
             const int reach = static_cast<int>(length * 130);
             return Place(rng, length, {Uniform(rng, 0, reach), Uniform(rng, 0, reach), Uniform(rng, 0, reach)},
                          NearPeriods(rng));
         }},
        {"exactly a bond length apart",
         [](Random& rng) {
             const WholeOffset& w = WholeOffsets[Uniform(rng, 0, 5)];
             const int scale = Uniform(rng, 10, 60);
             const std::array<int, 3> offset{w.v[0] * scale, w.v[1] * scale, w.v[2] * scale};
             return Place(rng, w.length * scale / 100.0, offset, NearPeriods(rng));
         }},
        {"exactly on a grade boundary",
         [](Random& rng) {
             // g h n hundredths apart at a length of 10 h n hundredths: grade g.
             const WholeOffset& w = WholeOffsets[Uniform(rng, 0, 5)];
             const int g = Uniform(rng, 1, 9), h = Uniform(rng, 1, 6);
             const std::array<int, 3> offset{w.v[0] * g * h, w.v[1] * g * h, w.v[2] * g * h};
             return Place(rng, 10 * h * w.length / 100.0, offset, NoPeriods(rng));
         }},
        {"on one place", [](Random& rng) { return Place(rng, RandomLength(rng), {0, 0, 0}, NearPeriods(rng)); }},
        {"about half a period apart",
         [](Random& rng) {
             Pair pair = Place(rng, RandomLength(rng), {0, 0, 0}, NoPeriods(rng));
             const int half = static_cast<int>(std::lround(pair.region.y * 50));
             pair.q.Y = pair.p.Y + half + Uniform(rng, -2, 2);
             return pair;
         }},
        {"many periods away, up to the int32 limits",
         [](Random& rng) {
             Pair pair = Place(rng, RandomLength(rng), {Uniform(rng, 0, 150), 0, 0}, NoPeriods(rng));
             const int size = static_cast<int>(std::lround(pair.region.x * 100));
             pair.q.X = Uniform(rng, 0, 1) ? pair.p.X + size * Uniform(rng, 2, 1000)
                                           : std::numeric_limits<std::int32_t>::max() - Uniform(rng, 0, size);
             return pair;
         }},
    };
}

TEST(FastBondGrade, SameAnswerAsBondGrade)
{
    Random rng(715);
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        for (int round = 0; round < 200'000; ++round) {
            const Pair s = kind.make(rng);
            const std::optional<int> expected = BondGrade(s.p, s.q, s.region, s.length);
            const std::optional<int> fast = FastBondGrade(s.region, s.length)(s.p, s.q);
            if (fast != expected) {
                ADD_FAILURE() << "length " << s.length << ", region " << s.region.x << " " << s.region.y << " "
                              << s.region.z << ", p " << s.p.X << " " << s.p.Y << " " << s.p.Z << ", q " << s.q.X
                              << " " << s.q.Y << " " << s.q.Z;
                return;
            }
        }
    }
}

} // namespace
} // namespace rv
