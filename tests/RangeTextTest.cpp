#include "common/Errors.h"
#include "common/RangeText.h"

#include <gtest/gtest.h>

#include <optional>

namespace rv {
namespace {

// One grammar for the ranges of both programs: what a range of scenes may
// be typed as, and what it is refused as.
TEST(RangeText, CountedRangesAcceptedAndRefused)
{
    const struct {
        const char* text;
        std::optional<IntRange> want;
    } cases[] = {
        {"2-3", IntRange{2, 3}},
        {"1-1", IntRange{1, 1}},
        {" 2-3", IntRange{2, 3}},  // blanks before a number, as in every field
        {"2- 3", IntRange{2, 3}},
        {"+2-3", IntRange{2, 3}},
        {"2-+3", IntRange{2, 3}},
        {"002-010", IntRange{2, 10}},
        {"1-2147483647", IntRange{1, 2147483647}},
        {"2-1", std::nullopt},   // A after B
        {"0-3", std::nullopt},   // counted from 1
        {"-1-3", std::nullopt},  // "" before the first "-"
        {"1--3", std::nullopt},  // 1 to -3
        {"2 -3", std::nullopt},  // nothing may follow a number
        {"2-3 ", std::nullopt},
        {"2-3x", std::nullopt},
        {"2-3-4", std::nullopt},
        {"2.0-3", std::nullopt},
        {"2", std::nullopt},
        {"2-", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"1-2147483648", std::nullopt},  // beyond int32
        {"2x3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountedRange(c.text), c.want) << '"' << c.text << '"';
}

// The grammar itself leaves the bounds to its user and says which side is
// not a number.
TEST(RangeText, SplitRangeQuotesTheSideThatIsNotANumber)
{
    EXPECT_EQ(SplitRange("1--5"), (IntRange{1, -5}));
    EXPECT_EQ(SplitRange("7"), std::nullopt);
    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {"a-3", "'a' is not a valid integer value"},
        {"3-", "'' is not a valid integer value"},
        {"1-2-3", "'2-3' is not a valid integer value"},
    };
    for (const auto& c : refused) {
        try {
            SplitRange(c.text);
            ADD_FAILURE() << c.text << " not refused";
        } catch (const ConversionError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

} // namespace
} // namespace rv
