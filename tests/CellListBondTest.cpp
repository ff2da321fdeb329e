// The bond search through cell lists, on one thread and on several, against
// the all-pairs search: on many random systems all must leave byte-identical
// bond tables and atom colours and agree on the overflow, whatever the table
// size.
#include "bonds/CalcBond.h"
#include "bonds/CalcBondPasses.h"
#include "bonds/CellListBondSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace rv {
namespace {

// One random input: group sizes, region and cut-offs as handed to both searches, and the atom
// records, which each search gets as its own copy.
struct System {
    MoleculeGroups groups;
    RegionSizes region;
    BondLengths lengths;
    std::vector<TAtomRecord> atoms;
};

using Random = std::mt19937_64;

// Draws an integer with both ends included, so Uniform(rng, 0, 1) is a fair coin.
int Uniform(Random& rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// A size or length with two decimals, as typed into the fields.
double Hundredths(Random& rng, int low, int high)
{
    // low and high are in hundredths, so a draw of 1234 gives 12.34.
    return Uniform(rng, low, high) / 100.0;
}

// A system of `nMol` molecules with random groups and MolType, each atom
// placed by `place` (hundredths, one axis at a time). Atom colours are random,
// as an earlier scene may have left them.
System MakeSystem(Random& rng, int nMol, const RegionSizes& region, const BondLengths& lengths,
                  const std::function<std::int32_t(int axis)>& place)
{
    // MolType is drawn from 0 to 3, and atomsPerMolecule gives the factor the atom count uses.
    static constexpr int MolTypes[] = {0, 1, 2, 3};
    System s{{MolTypes[Uniform(rng, 0, 3)], 0, nMol}, region, lengths, {}};
    // Often all in one group, to exercise each pass on its own.
    const int split = Uniform(rng, 0, 3);
    // split 0 puts every molecule in group 2 and split 1 every molecule in group 1; splits 2 and 3
    // draw the first group's size from 0 to nMol.
    s.groups.nMol1 = split == 0 ? 0 : split == 1 ? nMol : Uniform(rng, 0, nMol);
    const std::size_t atoms = static_cast<std::size_t>(nMol) * static_cast<std::size_t>(s.groups.atomsPerMolecule());
    for (std::size_t i = 0; i < atoms; ++i) {
        // Declarators initialise in order, so the coordinates are drawn x, y, z and one seed
        // always gives the same system.
        const std::int32_t x = place(0), y = place(1), z = place(2);
        s.atoms.push_back({static_cast<std::uint8_t>(Uniform(rng, 0, 255)), x, y, z});
    }
    return s;
}

double Size(const RegionSizes& r, int axis)
{
    // Axis 0 is x, 1 is y, and any other value is z.
    return axis == 0 ? r.x : axis == 1 ? r.y : r.z;
}

std::int32_t InHundredths(double x)
{
    // Rounds rather than truncates, so a size such as 0.29, which is not exact in double, still
    // gives 29.
    return static_cast<std::int32_t>(std::lround(x * 100));
}

RegionSizes RandomRegion(Random& rng, int low, int high)
{
    return {Hundredths(rng, low, high), Hundredths(rng, low, high), Hundredths(rng, low, high)};
}

// Each axis open at random, at least one of them, its walls at `low` + 0
// to its size.
RegionSizes WithOpenAxes(Random& rng, RegionSizes region, int low)
{
    // Each periodic flag is a coin toss, and all three are redrawn while they all come out
    // periodic, so at least one axis is open; every axis gets the same low wall, low / 100.
    do {
        for (bool& periodic : region.periodic)
            periodic = Uniform(rng, 0, 1) == 0;
    } while (region.allPeriodic());
    region.low.fill(low / 100.0);
    return region;
}

BondLengths RandomLengths(Random& rng)
{
    // Each cut-off lies between 0.50 and 3.00.
    return {Hundredths(rng, 50, 300), Hundredths(rng, 50, 300), Hundredths(rng, 50, 300)};
}

// Kinds of system, each made at random many times.
struct Scenario {
    const char* name;
    bool cellsServe;  // the 1-1 pass of every such system is searched through cells
    std::function<System(Random&)> make;
};

std::vector<Scenario> Scenarios()
{
    return {
        {"uniform in a box not at the origin", true,
         [](Random& rng) {
             const BondLengths lengths = RandomLengths(rng);
             const RegionSizes region = RandomRegion(rng, 1000, 3000);
             const int origin = Uniform(rng, -5000, 5000);
             return MakeSystem(rng, Uniform(rng, 2, 700), region, lengths, [&](int axis) {
                 // Coordinates run from origin to origin plus the size less one hundredth, so
                 // every atom lies inside a box shifted by up to 50 units.
                 return origin + Uniform(rng, 0, InHundredths(Size(region, axis)) - 1);
             });
         }},
        {"near every face and corner, inside and outside", true,
         [](Random& rng) {
             const BondLengths lengths = RandomLengths(rng);
             const RegionSizes region = RandomRegion(rng, 1000, 2000);
             return MakeSystem(rng, Uniform(rng, 2, 500), region, lengths, [&](int axis) {
                 const int size = InHundredths(Size(region, axis));
                 // edge is 0 or the full size, and an offset of up to 3.00 either way puts atoms
                 // on both sides of each face.
                 const int edge = Uniform(rng, 0, 1) * size;
                 return edge + Uniform(rng, -300, 300);
             });
         }},
        {"sites of a 0.4 lattice: many pairs exactly 2.0 apart", true,
         [](Random& rng) {
             // 3-4-5 triangles make whole and diagonal distances exactly L.
             const RegionSizes region{6.4, 6.4, 8.0};
             return MakeSystem(rng, Uniform(rng, 2, 300), region, {2.0, 2.0, 2.0}, [&](int axis) {
                 // sites is 16 for the 6.4 sides and 20 for the 8.0 side; coordinates are
                 // multiples of 0.40 from minus one size to twice the size, so atoms spread over
                 // three periods.
                 const int sites = InHundredths(Size(region, axis)) / 40;
                 return 40 * Uniform(rng, -sites, 2 * sites);
             });
         }},
        {"far outside the box, up to the int32 limits", true,
         [](Random& rng) {
             const BondLengths lengths = RandomLengths(rng);
             const RegionSizes region = RandomRegion(rng, 1000, 1500);
             return MakeSystem(rng, Uniform(rng, 2, 500), region, lengths, [&](int axis) {
                 const int size = InHundredths(Size(region, axis));
                 switch (Uniform(rng, 0, 2)) {
                 case 0:
                     // Up to a thousand sizes from the origin, on either side.
                     return Uniform(rng, -size, size) * Uniform(rng, 1, 1000);
                 case 1:
                     // Within two sizes of the int32 ends, where the difference of two coordinates
                     // does not fit in int32.
                     return std::numeric_limits<std::int32_t>::max() - Uniform(rng, 0, 2 * size);
                 default:
                     return std::numeric_limits<std::int32_t>::min() + Uniform(rng, 0, 2 * size);
                 }
             });
         }},
        {"a periodic axis too short for three cells", true,
         [](Random& rng) {
             const BondLengths lengths = RandomLengths(rng);
             RegionSizes region = RandomRegion(rng, 1500, 2500);
             // The short side is drawn from 0.50 to just under three times the 1-1 cut-off; for
             // example, l11 1.50 allows at most 4.49. Which axis gets it is a third-x, then y or z
             // by coin toss.
             const double shortSide = Hundredths(rng, 50, std::max(50, static_cast<int>(lengths.l11 * 300) - 1));
             (Uniform(rng, 0, 2) == 0 ? region.x : Uniform(rng, 0, 1) ? region.y : region.z) = shortSide;
             return MakeSystem(rng, Uniform(rng, 2, 300), region, lengths, [&](int axis) {
                 // Both ends are inclusive, so atoms may sit exactly on the far wall.
                 return Uniform(rng, 0, InHundredths(Size(region, axis)));
             });
         }},
        {"2-D: z periodic and thinner than a bond, coordinates in any period", true,
         [](Random& rng) {
             const BondLengths lengths = RandomLengths(rng);
             const RegionSizes region{Hundredths(rng, 1000, 3000), Hundredths(rng, 1000, 3000),
                                      Hundredths(rng, 1, 250)};
             return MakeSystem(rng, Uniform(rng, 2, 700), region, lengths, [&](int axis) {
                 const int size = InHundredths(Size(region, axis));
                 // z runs from minus two to three sizes, so z coordinates fall across several
                 // periods while x and y stay inside.
                 return axis == 2 ? Uniform(rng, -2 * size, 3 * size) : Uniform(rng, 0, size - 1);
             });
         }},
        {"bond lengths of 0 or less, or too long for the box", false,
         [](Random& rng) {
             // 0 and -1.5 can bond no pair, and 9.0 exceeds a third of the 25-unit side; these
             // systems skip the check that cells serve the 1-1 pass.
             static constexpr double Choices[] = {0.0, -1.5, 2.0, 3.25, 9.0};
             const BondLengths lengths{Choices[Uniform(rng, 0, 4)], Choices[Uniform(rng, 0, 4)],
                                       Choices[Uniform(rng, 0, 4)]};
             const RegionSizes region{25, 25, 25};
             return MakeSystem(rng, Uniform(rng, 2, 400), region, lengths,
                               [&](int) { return Uniform(rng, 0, 2499); });
         }},
        {"open axes: near the walls, inside and outside", true,
         [](Random& rng) {
             const BondLengths lengths = RandomLengths(rng);
             const int low = Uniform(rng, -3000, 3000);
             const RegionSizes region = WithOpenAxes(rng, RandomRegion(rng, 1000, 2000), low);
             return MakeSystem(rng, Uniform(rng, 2, 500), region, lengths, [&](int axis) {
                 const int size = InHundredths(Size(region, axis));
                 // Atoms gather within 3.00 of the low or high wall of each axis, open or
                 // periodic, on both sides.
                 const int edge = low + Uniform(rng, 0, 1) * size;
                 return edge + Uniform(rng, -300, 300);
             });
         }},
        {"open axes too short for three cells, or of size 0", true,
         [](Random& rng) {
             const BondLengths lengths = RandomLengths(rng);
             RegionSizes region = WithOpenAxes(rng, RandomRegion(rng, 1500, 2500), 0);
             for (std::size_t axis = 0; axis < 3; ++axis) {
                 if (!region.periodic[axis])
                     (axis == 0 ? region.x : axis == 1 ? region.y : region.z) = Hundredths(rng, 0, 300);
             }
             return MakeSystem(rng, Uniform(rng, 2, 300), region, lengths, [&](int axis) {
                 // Coordinates reach 1.00 beyond both walls.
                 return Uniform(rng, -100, InHundredths(Size(region, axis)) + 100);
             });
         }},
        {"crowded: a few places shared by many", true,
         [](Random& rng) {
             const RegionSizes region{12, 12, 12};
             // Each coordinate is 0, 1, 2 or 3, so there are at most 64 places; many atoms share a
             // place, and every pair at one place is 0 apart.
             return MakeSystem(rng, Uniform(rng, 2, 200), region, {2.0, 3.0, 3.5},
                               [&](int) { return 100 * Uniform(rng, 0, 3); });
         }},
    };
}

// Bonds that the complete all-pairs search finds in passes 1-1, 1-2 and 2-2.
std::array<std::size_t, 3> BondsPerPass(const System& s)
{
    // Every scenario draws at least two molecules, so n - 1 stays positive.
    const std::size_t n = static_cast<std::size_t>(s.groups.nMol);
    // One record per pair plus one, for example 7 for four molecules, so the complete search
    // cannot overflow and at least one record stays unused.
    std::vector<TBondRecord> table(n * (n - 1) / 2 + 1);
    // A copy, because the search recolours atoms.
    std::vector<TAtomRecord> atoms = s.atoms;
    EXPECT_EQ(CalcBondAllPairs(s.groups, s.region, s.lengths, atoms, table), BondTable::Complete);
    std::array<std::size_t, 3> counts{};
    for (const TBondRecord& b : table) {
        if (b.Color != UnusedBondColor)
            ++counts[b.Color > 32 ? 0 : b.Color > 16 ? 1 : 2];
    }
    return counts;
}

// Table sizes that overflow at the first, a middle and the last bond of
// each pass, just hold every bond, or leave room.
std::vector<std::size_t> TableSizes(const System& s)
{
    const auto [n11, n12, n22] = BondsPerPass(s);
    const std::size_t ends[] = {n11, n11 + n12, n11 + n12 + n22};
    // Size 0 overflows at once whenever a bond exists, ends[2] exactly holds every bond, and three
    // more leaves unused records to mark.
    std::vector<std::size_t> sizes = {0, ends[2], ends[2] + 3};
    std::size_t passStart = 0;
    // Worked example: counts 3, 0 and 4 give ends 3, 3 and 7. The empty 1-2 pass adds nothing, so
    // the sizes become 0, 1, 2, 3, 5, 6, 7 and 10.
    for (std::size_t end : ends) {
        if (end > passStart) {
            sizes.push_back(passStart);  // the pass's first bond overflows
            sizes.push_back(passStart + (end - passStart) / 2);  // halfway, while cells are walked and binned
            sizes.push_back(end - 1);    // its last bond overflows
        }
        passStart = end;
    }
    // Sorted and deduplicated, since pass boundaries and the fixed sizes can coincide.
    std::ranges::sort(sizes);
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

// What an earlier scene may have left in the table.
std::vector<TBondRecord> LeftOverTable(Random& rng, std::size_t records)
{
    // Random colours include the unused one among others, so any record a search does not rewrite
    // must still match between the searches.
    std::vector<TBondRecord> table(records);
    for (TBondRecord& b : table)
        b = {static_cast<std::uint8_t>(Uniform(rng, 0, 255)), Uniform(rng, 0, 9999), Uniform(rng, 0, 9999)};
    return table;
}

// A cell-list search on one thread and on several, each reused
// throughout, as a Make run reuses it.
struct ThreadedSearch {
    // The cell search is built with the thread count; threads is kept only to name the search in
    // failure traces.
    explicit ThreadedSearch(int n) : threads(n), cells(n) {}
    int threads;
    CellListBondSearch cells;
};

// For each table size, both searches start from the same left-over table and the same atoms; the
// result, table and colours must then match exactly. An ASSERT returns only from here, so the
// caller checks HasFatalFailure.
void ExpectSameAsAllPairs(const System& s, Random& rng, std::deque<ThreadedSearch>& searches)
{
    for (std::size_t records : TableSizes(s)) {
        SCOPED_TRACE(testing::Message() << "NBond " << records);
        const std::vector<TBondRecord> table = LeftOverTable(rng, records);
        std::vector<TAtomRecord> plainAtoms = s.atoms;
        std::vector<TBondRecord> plainBonds = table;
        const BondTable plain = CalcBondAllPairs(s.groups, s.region, s.lengths, plainAtoms, plainBonds);
        for (ThreadedSearch& search : searches) {
            SCOPED_TRACE(testing::Message() << search.threads << " threads");
            std::vector<TAtomRecord> cellAtoms = s.atoms;
            std::vector<TBondRecord> cellBonds = table;
            // The same search object serves every system and size, so any state kept from an
            // earlier call would show up as a mismatch.
            const BondTable withCells = CalcBond(s.groups, s.region, s.lengths, cellAtoms, cellBonds, search.cells);
            ASSERT_EQ(withCells, plain);
            ASSERT_EQ(cellBonds, plainBonds);
            ASSERT_EQ(cellAtoms, plainAtoms);
        }
    }
}

TEST(CellListBondSearch, SameTablesColoursAndOverflowAsAllPairs)
{
    // A fixed seed makes every run draw the same systems, so a failure repeats.
    Random rng(20240611);
    // A deque grows without moving the searches already built.
    std::deque<ThreadedSearch> searches;
    for (int threads : {1, 2, 4})
        searches.emplace_back(threads);
    for (const Scenario& scenario : Scenarios()) {
        SCOPED_TRACE(scenario.name);
        for (int round = 0; round < 40; ++round) {
            const System s = scenario.make(rng);
            SCOPED_TRACE(testing::Message() << "round " << round << ", MolType " << s.groups.molType << ", NMol1 "
                                            << s.groups.nMol1 << ", NMol " << s.groups.nMol);
            if (scenario.cellsServe) {
                // A fresh search must accept the 1-1 pass for these scenarios, so the comparison
                // below is known to go through cells for that pass.
                CellListBondSearch fresh;
                EXPECT_TRUE(fresh.prepare(BondPasses(s.groups, s.lengths)[0], s.region));
            }
            ExpectSameAsAllPairs(s, rng, searches);
            // Stops at the first fatal mismatch instead of repeating it over hundreds of systems.
            if (HasFatalFailure())
                return;
        }
    }
}

// A size of 0 fails where the plain search's pair test would meet it.
TEST(CellListBondSearch, ZeroRegionFailsAsTheAllPairsSearch)
{
    // Records are colour, x, y, z: the first pair is 5.00 apart on x, and the second shares a
    // place.
    const std::vector<TAtomRecord> apart = {{0, 0, 0, 0}, {0, 500, 0, 0}};
    const std::vector<TAtomRecord> together = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    // Each search gets a fresh copy of the atoms; only whether each one throws is compared, not
    // the message.
    for (const auto& atoms : {apart, together}) {
        std::vector<TAtomRecord> a = atoms;
        std::vector<TBondRecord> bonds(2);
        bool plainThrew = false, cellsThrew = false;
        try {
            CalcBondAllPairs({0, 2, 2}, {30, 0, 30}, {2, 2, 2}, a, bonds);
        } catch (const std::exception&) {
            plainThrew = true;
        }
        a = atoms;
        try {
            CalcBond({0, 2, 2}, {30, 0, 30}, {2, 2, 2}, a, bonds);
        } catch (const std::exception&) {
            cellsThrew = true;
        }
        EXPECT_EQ(cellsThrew, plainThrew);
    }
}

} // namespace
} // namespace rv
