/*
 * Tests ParseMoleculeList, which turns a comma list of molecule numbers and "a-b" ranges into
 * MoleculeRange runs limited to molecules 1 to nMol, along with AllMoleculesList. The first test
 * expands the ranges with Kept, so it checks only which molecules survive. The second test
 * compares the ranges themselves to show they come out sorted and merged. The third test checks
 * that any piece that is not an integer throws ConversionError, and that the message quotes that
 * piece.
 */
#include "common/Errors.h"
#include "fileops/MoleculeList.h"

#include <gtest/gtest.h>

namespace rv {
namespace {

// Expands each inclusive run, so {4, 6} becomes 4, 5, 6. A case can then list kept molecules
// without caring how they are grouped.
std::vector<int> Kept(const std::vector<MoleculeRange>& ranges)
{
    std::vector<int> kept;
    for (const MoleculeRange& range : ranges) {
        for (int j = range.first; j <= range.last; ++j)
            kept.push_back(j);
    }
    return kept;
}

TEST(MoleculeList, SelectsNumbersAndClampedRanges)
{
    const struct {
        const char* text;
        std::vector<int> kept;
    } cases[] = {
        {"2,4-6,9", {2, 4, 5, 6, 9}},
        {"0-3", {1, 2, 3}},
        {"8-20", {8, 9, 10}},
        {"12", {}},
        {"0", {}},
        {"5-3", {}},
        {"3,3,1-3", {1, 2, 3}},
        {"3, 7", {3, 7}},
        {" +2- 4", {2, 3, 4}},
        {"1--5", {}},  // cut at the first "-": the range 1 to -5
    };
    // Every case is parsed against 10 molecules, so "8-20" is cut to 8 to 10 and "12" keeps
    // nothing.
    for (const auto& c : cases)
        EXPECT_EQ(Kept(ParseMoleculeList(c.text, 10)), c.kept) << c.text;
    EXPECT_EQ(AllMoleculesList(40), "1-40");
    // With zero molecules, even a well-formed list keeps nothing.
    EXPECT_TRUE(ParseMoleculeList("1-5", 0).empty());
}

// Overlapping, touching and repeated items give one range each run of kept molecules.
TEST(MoleculeList, RangesAreSortedAndMerged)
{
    const struct {
        const char* text;
        std::int32_t nMol;
        std::vector<MoleculeRange> ranges;
    } cases[] = {
        {"9,2,4-6", 10, {{2, 2}, {4, 6}, {9, 9}}},
        {"5-8,1-3,4", 10, {{1, 8}}},
        {"3,3,2-3,7-9,8", 10, {{2, 3}, {7, 9}}},
        {"1-2147483647,5", 2147483647, {{1, 2147483647}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMoleculeList(c.text, c.nMol), c.ranges) << c.text;
}

TEST(MoleculeList, PieceThatIsNoIntegerIsAConversionError)
{
    const struct {
        const char* text;
        const char* piece;
    } cases[] = {
        {"3 ,7", "3 "}, {"1,,3", ""}, {"1,2,", ""}, {"-3", ""}, {"", ""},
        {"1-x", "x"},   {"a-x", "a"}, {"2-", ""},   {"1.5", "1.5"}, {"99999999999", "99999999999"},
    };
    for (const auto& c : cases) {
        try {
            ParseMoleculeList(c.text, 10);
            ADD_FAILURE() << "taken: " << c.text;
        } catch (const ConversionError& e) {
            // The piece is quoted exactly as it stood between separators, blanks included: "3 ,7"
            // names "3 ", and an empty piece names ''.
            EXPECT_EQ(e.what(), "'" + std::string(c.piece) + "' is not a valid integer value") << c.text;
        }
    }
}

} // namespace
} // namespace rv
