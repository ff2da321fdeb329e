// The bond search: the exact pair test in the periodic region, bond colours
// and atom numbers, the order of the records, the unused rest, overflow, and
// the first group's colours by bond count.
#include "common/Errors.h"
#include "bonds/CalcBond.h"

#include <gtest/gtest.h>

#include <vector>

namespace rv {
namespace {

const RegionSizes Cube30{30, 30, 30};
// Cut-offs for 1-1, 1-2 and 2-2 pairs: the 2-2 case bonds a pair 3.99 apart, which exceeds the
// first two lengths.
const BondLengths Lengths{2.0, 3.0, 4.0};

struct Position {
    // Coordinates are integers in hundredths, so 2950 stands for 29.50 in the region's units.
    std::int32_t x = 0, y = 0, z = 0;  // hundredths
};

// The atoms of molecules at the given places, every atom of a molecule on
// its molecule's place, each coloured `colour`.
std::vector<TAtomRecord> Molecules(int molType, const std::vector<Position>& places, std::uint8_t colour = 77)
{
    // MolType 0 is treated as one atom per molecule; otherwise MolType atoms share each place, so
    // MolType 2 with four places gives eight atoms.
    const int perMolecule = molType == 0 ? 1 : molType;
    std::vector<TAtomRecord> atoms;
    for (const Position& p : places) {
        for (int i = 0; i < perMolecule; ++i)
            atoms.push_back({colour, p.x, p.y, p.z});
    }
    return atoms;
}

std::vector<std::uint8_t> Colours(const std::vector<TAtomRecord>& atoms)
{
    std::vector<std::uint8_t> colours;
    for (const TAtomRecord& a : atoms)
        colours.push_back(a.Color);
    return colours;
}

// One table case: nMol1 molecules form the first group, places gives one place per molecule, and
// nBond is the size of the bond table handed to the search.
struct BondCase {
    const char* name;
    int molType;
    int nMol1;
    std::vector<Position> places;
    int nBond;
    std::vector<TBondRecord> bonds;     // the whole table after the search; empty: not compared
    std::vector<std::uint8_t> colours;  // of every atom after the search
};

std::vector<BondCase> BondCases()
{
    // U is the colour the search writes into records it leaves unused.
    constexpr std::uint8_t U = UnusedBondColor;
    // Worked checks: 1.20 and 1.60 make exactly 2.00, which does not bond, so a bond needs a
    // distance strictly below the cut-off. With MolType 2, molecule 3 starts at atom 7, the number
    // its bond holds. Nine molecules at one place give 6 + 20 + 10 = 36 pairs. Each first-group
    // molecule ends with colour 2, which is BondCountColor(3), from its three 1-1 bonds alone,
    // although it also has five 1-2 bonds.
    return {
        {"through the periodic boundary: r 0.5, t 2", 0, 2, {{0, 0, 0}, {2950, 0, 0}}, 2,
         {{126, 1, 2}, {U, 0, 0}}, {14, 14}},
        {"15 apart: the axis test passes, the distance rejects", 0, 2, {{0, 0, 0}, {1500, 0, 0}}, 1, {{U, 0, 0}},
         {15, 15}},
        {"exactly L apart on an axis", 0, 2, {{0, 0, 0}, {0, 200, 0}}, 1, {{U, 0, 0}}, {15, 15}},
        {"exactly L apart diagonally (1.2, 1.6)", 0, 2, {{0, 0, 0}, {120, 160, 0}}, 1, {{U, 0, 0}}, {15, 15}},
        {"just inside L: t 9", 0, 2, {{0, 0, 0}, {0, 0, 199}}, 1, {{119, 1, 2}}, {14, 14}},
        {"1-2 pair 1.7 apart: t 5", 0, 1, {{0, 0, 0}, {0, 170, 0}}, 1, {{27, 1, 2}}, {15, 77}},
        {"2-2 pair 3.99 apart: t 9", 0, 0, {{100, 100, 100}, {100, 100, 499}}, 1, {{7, 1, 2}}, {77, 77}},
        {"same place: t 0", 0, 2, {{500, 500, 500}, {500, 500, 500}}, 1, {{128, 1, 2}}, {14, 14}},
        {"MolType 2, molecules 0 and 3", 2, 4, {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {0, 0, 0}}, 2,
         {{128, 1, 7}, {U, 0, 0}}, {14, 14, 15, 15, 15, 15, 14, 14}},
        {"passes in order 1-1, 1-2, 2-2, then j, then k", 0, 2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 7,
         {{128, 1, 2}, {32, 1, 3}, {32, 1, 4}, {32, 2, 3}, {32, 2, 4}, {16, 3, 4}, {U, 0, 0}}, {14, 14, 77, 77}},
        {"three 1-1 and five 1-2 bonds each: colour 2", 0, 4, std::vector<Position>(9), 36, {},
         {2, 2, 2, 2, 77, 77, 77, 77, 77}},
        {"NMol1 0: only 2-2 bonds, nothing recoloured", 0, 0, {{0, 0, 0}, {300, 0, 0}, {1500, 0, 0}}, 2,
         {{16 - 7, 1, 2}, {U, 0, 0}}, {77, 77, 77}},
    };
}

TEST(CalcBond, BondsAndColours)
{
    for (const BondCase& c : BondCases()) {
        SCOPED_TRACE(c.name);
        std::vector<TAtomRecord> atoms = Molecules(c.molType, c.places);
        // The table has exactly nBond records; each case sizes it to hold every bond found plus
        // the records expected to stay unused.
        std::vector<TBondRecord> bonds(static_cast<std::size_t>(c.nBond));
        // The groups are MolType, nMol1 and the molecule count, which is taken from the number of
        // places.
        const MoleculeGroups groups{c.molType, c.nMol1, static_cast<int>(c.places.size())};
        ASSERT_EQ(CalcBond(groups, Cube30, Lengths, atoms, bonds), BondTable::Complete);
        if (!c.bonds.empty()) {
            EXPECT_EQ(bonds, c.bonds);
        }
        EXPECT_EQ(Colours(atoms), c.colours);
    }
}

// Records beyond the bonds found are marked unused; their atom numbers stay.
TEST(CalcBond, MarksTheRestUnused)
{
    // Two molecules at the origin and one 1.00 above them on z: all three pairs lie under the 2.0
    // cut-off, so three records are filled.
    std::vector<TAtomRecord> atoms = Molecules(0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 100}});
    // Every record starts with colour 99 and atom numbers 41 and 42, which shows which fields the
    // search rewrites.
    std::vector<TBondRecord> bonds(5, TBondRecord{99, 41, 42});
    ASSERT_EQ(CalcBond({0, 3, 3}, Cube30, Lengths, atoms, bonds), BondTable::Complete);
    // Records four and five take colour 255, the value this test expects for the unused colour,
    // and keep 41 and 42.
    const std::vector<TBondRecord> expected = {
        {128, 1, 2}, {123, 1, 3}, {123, 2, 3}, {255, 41, 42}, {255, 41, 42}};
    EXPECT_EQ(bonds, expected);
}

TEST(CalcBond, OverflowKeepsWhatWasFilled)
{
    // Three molecules at one place form three bonds, one more than the two records allow; colour 9
    // marks atoms that must stay untouched.
    std::vector<TAtomRecord> atoms = Molecules(0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 9);
    std::vector<TBondRecord> bonds(2);
    // Overflow is reported through the result, not by throwing, and the records filled before it
    // remain.
    EXPECT_EQ(CalcBond({0, 3, 3}, Cube30, Lengths, atoms, bonds), BondTable::Overflowed);
    const std::vector<TBondRecord> expected = {{128, 1, 2}, {128, 1, 3}};
    EXPECT_EQ(bonds, expected);
    EXPECT_EQ(Colours(atoms), (std::vector<std::uint8_t>{9, 9, 9})) << "no atom is recoloured";
}

TEST(CalcBond, ColourByBondCount)
{
    // Pairs of bond count and expected colour; counts of 4 and above all give 1, as 9 shows.
    const std::pair<int, std::uint8_t> cases[] = {{0, 15}, {1, 14}, {2, 10}, {3, 2}, {4, 1}, {9, 1}};
    for (const auto& [count, colour] : cases)
        EXPECT_EQ(BondCountColor(count), colour) << count;
}

TEST(CalcBond, ZeroRegionFailsOnlyWhereAPairTestReachesIt)
{
    std::vector<TBondRecord> bonds(2);
    // The atoms differ by 5.00 on x, so the zero size along y is never divided by.
    std::vector<TAtomRecord> apartOnX = Molecules(0, {{0, 0, 0}, {500, 0, 0}});
    // x rejects the pair before y is reached.
    EXPECT_EQ(CalcBond({0, 2, 2}, {30, 0, 30}, Lengths, apartOnX, bonds), BondTable::Complete);
    // Atoms at one place pass the x test, so the search reaches the zero y size and throws a
    // Refusal naming that axis.
    std::vector<TAtomRecord> together = Molecules(0, {{0, 0, 0}, {0, 0, 0}});
    try {
        CalcBond({0, 2, 2}, {30, 0, 30}, Lengths, together, bonds);
        ADD_FAILURE() << "no error";
    } catch (const Refusal& e) {
        EXPECT_STREQ(e.what(), "Division by zero: the region size along y (Vly2 - Vly1) is 0.");
    }
}

TEST(CalcBond, NonPositiveLengthBondsNothing)
{
    // Two atoms at one place are 0 apart, and 0 is not below a cut-off of 0 or -1, so the single
    // record stays unused.
    std::vector<TAtomRecord> atoms = Molecules(0, {{0, 0, 0}, {0, 0, 0}});
    std::vector<TBondRecord> bonds(1);
    for (double length : {0.0, -1.0}) {
        ASSERT_EQ(CalcBond({0, 2, 2}, Cube30, {length, length, length}, atoms, bonds), BondTable::Complete);
        EXPECT_EQ(bonds[0].Color, UnusedBondColor) << length;
    }
}

} // namespace
} // namespace rv
