// The token parser under the position-file reader, the field conversions and
// the import readers: where a number that starts a text ends, and its value.
// The readers take a number only when a blank or the line's end follows it.
#include "common/NumberToken.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

namespace rv {
namespace {

template <class Value>
struct Parsed {
    std::size_t length;  // characters of the number
    Value value;
};

struct TokenCase {
    std::string_view text;
    std::optional<Parsed<int>> integer;   // nothing: no integer starts the text
    std::optional<Parsed<double>> real;   // nothing: no real number starts the text
};

const TokenCase TokenCases[] = {
    {"42 7", {{2, 42}}, {{2, 42.0}}},
    {"+7", {{2, 7}}, {{2, 7.0}}},
    {"-0", {{2, 0}}, {{2, -0.0}}},
    {"-2147483648", {{11, -2147483647 - 1}}, {{11, -2147483648.0}}},
    {"2147483648", std::nullopt, {{10, 2147483648.0}}},
    {"30.0", {{2, 30}}, {{4, 30.0}}},
    {"5.x", {{1, 5}}, {{2, 5.0}}},
    {"-.5", std::nullopt, {{3, -0.5}}},
    {"+.5e1", std::nullopt, {{5, 5.0}}},
    {"2.5e+2,", {{1, 2}}, {{6, 250.0}}},
    {"1e", {{1, 1}}, {{1, 1.0}}},
    {"1e+", {{1, 1}}, {{1, 1.0}}},
    {"12abc", {{2, 12}}, {{2, 12.0}}},
    {"1,5", {{1, 1}}, {{1, 1.0}}},
    {"0x10", {{1, 0}}, {{1, 0.0}}},
    {"1e-400", {{1, 1}}, {{6, 0.0}}},
    {"1e400", {{1, 1}}, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {" 1", std::nullopt, std::nullopt},
    {".", std::nullopt, std::nullopt},
    {"+", std::nullopt, std::nullopt},
    {"-", std::nullopt, std::nullopt},
    {"+-5", std::nullopt, std::nullopt},
    {"--5", std::nullopt, std::nullopt},
    {"e5", std::nullopt, std::nullopt},
    {"inf", std::nullopt, std::nullopt},
    {"-infinity", std::nullopt, std::nullopt},
    {"nan", std::nullopt, std::nullopt},
    {"+nan", std::nullopt, std::nullopt},
};

TEST(NumberToken, WhereTheNumberEndsAndItsValue)
{
    for (const TokenCase& c : TokenCases) {
        SCOPED_TRACE(c.text);
        const char* const first = c.text.data();
        const char* const last = first + c.text.size();

        int integer = -99;
        const char* const intEnd = ParseInt(first, last, integer);
        if (c.integer) {
            EXPECT_EQ(intEnd, first + c.integer->length);
            EXPECT_EQ(integer, c.integer->value);
        } else {
            EXPECT_EQ(intEnd, nullptr);
            EXPECT_EQ(integer, -99) << "no number leaves the value alone";
        }

        double real = -99;
        const char* const realEnd = ParseReal(first, last, real);
        if (c.real) {
            EXPECT_EQ(realEnd, first + c.real->length);
            EXPECT_EQ(real, c.real->value);
            EXPECT_EQ(std::signbit(real), std::signbit(c.real->value));
        } else {
            EXPECT_EQ(realEnd, nullptr);
            EXPECT_EQ(real, -99) << "no number leaves the value alone";
        }

        // A whole word is a number only when nothing follows the number.
        int wordInt = 0;
        double wordReal = 0;
        EXPECT_EQ(WordToInt(c.text, wordInt), c.integer && c.integer->length == c.text.size());
        EXPECT_EQ(WordToReal(c.text, wordReal), c.real && c.real->length == c.text.size());
    }
}

// The parser reads no further than the range it is given: a number cut by
// the end of the buffer ends there.
TEST(NumberToken, StopsAtTheEndOfTheRange)
{
    const std::string_view text = "123.25e1";
    int integer = 0;
    EXPECT_EQ(ParseInt(text.data(), text.data() + 2, integer), text.data() + 2);
    EXPECT_EQ(integer, 12);
    double real = 0;
    EXPECT_EQ(ParseReal(text.data(), text.data() + 5, real), text.data() + 5);
    EXPECT_EQ(real, 123.2);
    EXPECT_EQ(ParseReal(text.data(), text.data(), real), nullptr);
}

} // namespace
} // namespace rv
