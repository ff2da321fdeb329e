// Bonds in a region with open axes: a pair is measured to its nearest image
// along a periodic axis only, and molecules outside the walls of an open axis
// are still found, by the cell lists as by the all-pairs search.
#include "bonds/CalcBond.h"
#include "bonds/CalcBondPasses.h"
#include "bonds/CellListBondSearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace rv {
namespace {

constexpr BondLengths Lengths{2.0, 2.0, 2.0};

// A region of 30 along each axis, from 0 along the open ones.
RegionSizes Region(bool x, bool y, bool z)
{
    return {30, 30, 30, {x, y, z}, {}};
}

TEST(OpenAxisBond, PairsAcrossPeriodicFacesOnly)
{
    constexpr RegionSizes Periodic = {30, 30, 30};
    const RegionSizes openX = Region(false, true, true);
    const RegionSizes openY = Region(true, false, true);
    const RegionSizes openXCentred{30, 30, 30, {false, true, true}, {-15, 0, 0}};
    const RegionSizes flatX{0, 30, 30, {false, true, true}, {}};
    const RegionSizes shortX{3, 30, 30, {false, true, true}, {}};
    const RegionSizes shortXPeriodicYZ{3, 30, 30, {true, true, true}, {}};
    const struct {
        const char* what;
        RegionSizes region;
        TAtomRecord p, q;  // coordinates in hundredths
        int colour;        // of the bond record; 255: no bond
    } cases[] = {
        {"across a periodic face, 0.5 apart", Periodic, {0, 10, 500, 500}, {0, 2960, 500, 500}, 126},
        {"across the same face left open", openX, {0, 10, 500, 500}, {0, 2960, 500, 500}, 255},
        {"across an open face along y, x periodic", openY, {0, 500, 10, 500}, {0, 500, 2960, 500}, 255},
        {"across a periodic face along x, y open", openY, {0, 10, 500, 500}, {0, 2960, 500, 500}, 126},
        {"1.5 apart inside, along an open axis", openX, {0, 1000, 500, 500}, {0, 1150, 500, 500}, 121},
        {"one just outside an open face", openX, {0, -80, 500, 500}, {0, 30, 500, 500}, 123},
        {"both far outside an open face", openX, {0, -100000, 500, 500}, {0, -100150, 500, 500}, 121},
        {"one outside the far face", openX, {0, 3100, 500, 500}, {0, 2990, 500, 500}, 123},
        {"an open axis of size 0, both in its plane", flatX, {0, 0, 1000, 500}, {0, 0, 1150, 500}, 121},
        {"an open axis of size 0, one off its plane", flatX, {0, 130, 1000, 500}, {0, 0, 1000, 500}, 122},
        {"the ends of a centred open axis", openXCentred, {0, -1490, 500, 500}, {0, 1490, 500, 500}, 255},
        {"near the middle of a centred open axis", openXCentred, {0, -50, 500, 500}, {0, 60, 500, 500}, 123},
        {"the ends of an open axis too short for three cells", shortX, {0, 0, 500, 500}, {0, 290, 500, 500}, 255},
        {"the same axis periodic: one cell, the nearest image", shortXPeriodicYZ, {0, 0, 500, 500},
         {0, 290, 500, 500}, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MoleculeGroups groups{0, 2, 2};
        CellListBondSearch cells;
        EXPECT_TRUE(cells.prepare(BondPasses(groups, Lengths)[0], c.region));
        std::vector<TAtomRecord> plainAtoms = {c.p, c.q}, cellAtoms = plainAtoms;
        std::vector<TBondRecord> plainBonds(2), cellBonds(2);
        ASSERT_EQ(CalcBondAllPairs(groups, c.region, Lengths, plainAtoms, plainBonds), BondTable::Complete);
        ASSERT_EQ(CalcBond(groups, c.region, Lengths, cellAtoms, cellBonds, cells), BondTable::Complete);
        EXPECT_EQ(plainBonds[0].Color, c.colour);
        EXPECT_EQ(cellBonds, plainBonds);
        EXPECT_EQ(cellAtoms, plainAtoms);
    }
}

// A periodic axis of size 0 fails the pair test; an open one measures
// plainly, whichever search runs.
TEST(OpenAxisBond, SizeZeroFailsOnlyAlongAPeriodicAxis)
{
    std::vector<TAtomRecord> atoms = {{0, 0, 0, 0}, {0, 0, 100, 0}};
    std::vector<TBondRecord> bonds(2);
    EXPECT_THROW(CalcBond({0, 2, 2}, {0, 30, 30}, Lengths, atoms, bonds), std::exception);
    EXPECT_EQ(CalcBond({0, 2, 2}, {0, 30, 30, {false, true, true}, {}}, Lengths, atoms, bonds),
              BondTable::Complete);
    EXPECT_EQ(bonds[0].Color, 123);
}

} // namespace
} // namespace rv
