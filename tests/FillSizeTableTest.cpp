// The size table from the size window's rows: lists, ranges, clipping,
// and the conversion errors of bad cells.
#include "common/Errors.h"
#include "make/FillSizeTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace rv {
namespace {

// Each case gives a Count for the table, the rows of the size window and the expected table
// afterwards.
struct SizeCase {
    const char* name;
    int count;
    std::vector<SizeRow> rows;
    std::vector<double> sizes;
};

TEST(FillSizeTable, SetsTheNamedEntries)
{
    const SizeCase cases[] = {
        {"range and a number beyond Count", 3, {{"1-3,5", "2.0"}}, {2.0, 2.0, 2.0}},
        {"later rows overwrite", 3, {{"2", "1.2"}, {"2,3", "0.6"}}, {1.0, 0.6, 0.6}},
        {"range clipped below", 5, {{"0-2", "3.5"}}, {3.5, 3.5, 1.0, 1.0, 1.0}},
        {"range clipped above", 5, {{"4-99", "2"}}, {1.0, 1.0, 1.0, 2.0, 2.0}},
        {"backward range sets nothing, size not read", 3, {{"3-1", "abc"}}, {1.0, 1.0, 1.0}},
        {"number outside Count, size not read", 3, {{"7,0", "abc"}}, {1.0, 1.0, 1.0}},
        {"empty cell skips the row", 2, {{"", "abc"}, {"1", "4"}}, {4.0, 1.0}},
        {"leading blanks", 3, {{" 2", "1.5"}, {"1,  3", "2.5"}}, {2.5, 1.5, 2.5}},
        {"blank after the dash", 3, {{"1- 2", "0.5"}}, {0.5, 0.5, 1.0}},
        {"plus sign", 3, {{"+3", "9"}}, {1.0, 1.0, 9.0}},
        {"second minus makes a negative end", 3, {{"1--3", "abc"}}, {1.0, 1.0, 1.0}},
        {"rows beyond Count are not read", 1, {{"1", "2"}, {"1", "bad"}}, {2.0}},
        {"fewer rows than Count", 3, {{"3", "7"}}, {1.0, 1.0, 7.0}},
        {"Count 0 reads no row", 0, {{"x", "y"}}, {}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The table starts with Count entries of 1.0, so an entry the rows leave alone shows as
        // 1.0 and Count limits both the entries and the rows that are read.
        std::vector<double> table(static_cast<std::size_t>(c.count), 1.0);
        FillSizeTable(table, c.rows);
        // For example, in "later rows overwrite", row "2" sets entry 2 to 1.2, then row "2,3" sets
        // entries 2 and 3 to 0.6, leaving {1.0, 0.6, 0.6}.
        EXPECT_EQ(table, c.sizes);
    }
}

// A malformed atom list or size raises a ConversionError whose text quotes the offending token.
// Leading blanks are accepted but trailing ones are not, and an empty token between or after
// separators is quoted as ''.
TEST(FillSizeTable, BadCellsRaiseTheConversionError)
{
    const std::pair<SizeRow, const char*> cases[] = {
        {{"2 ", "1"}, "'2 ' is not a valid integer value"},
        {{"2 ,3", "1"}, "'2 ' is not a valid integer value"},
        {{"1 -3", "1"}, "'1 ' is not a valid integer value"},
        {{"1,", "1"}, "'' is not a valid integer value"},
        {{",2", "1"}, "'' is not a valid integer value"},
        {{"1,,2", "1"}, "'' is not a valid integer value"},
        {{"1-", "1"}, "'' is not a valid integer value"},
        {{"-3", "1"}, "'' is not a valid integer value"},
        {{"1-2-3", "1"}, "'2-3' is not a valid integer value"},
        {{"a", "1"}, "'a' is not a valid integer value"},
        {{"1-3", "x"}, "'x' is not a valid floating point value"},
        {{"2", ""}, "'' is not a valid floating point value"},
    };
    for (const auto& [row, message] : cases) {
        SCOPED_TRACE(row.atoms);
        // Each bad row is tried alone against a three-entry table, so every listed numbers stay
        // within Count and the size cell is actually read.
        std::vector<double> table(3, 1.0);
        const std::vector<SizeRow> rows = {row};
        try {
            FillSizeTable(table, rows);
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            // The message must match exactly, quotes included.
            EXPECT_STREQ(e.what(), message);
        }
    }
}

} // namespace
} // namespace rv
