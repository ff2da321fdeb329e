/*
 * Checks StrToInt and StrToFloat against tables of texts, each giving a value or expecting
 * ConversionError, and checks that the error message quotes the text.
 */
#include "common/Errors.h"
#include "common/TextToNumber.h"

#include <gtest/gtest.h>

#include <optional>

namespace rv {
namespace {

struct IntCase {
    const char* text;
    std::optional<int> value;  // none: a conversion error
};

TEST(TextToNumber, IntegerTexts)
{
    // Leading spaces and a sign are accepted, but trailing spaces are not; 2147483648, one past
    // 2147483647, must be refused.
    const IntCase cases[] = {
        {"0", 0}, {"007", 7}, {"  42", 42}, {"+5", 5}, {"-12", -12}, {"2147483647", 2147483647},
        {"2147483648", std::nullopt}, {"", std::nullopt}, {" ", std::nullopt}, {"42 ", std::nullopt},
        {"4 2", std::nullopt}, {"30.0", std::nullopt}, {"+-1", std::nullopt}, {"-", std::nullopt},
        {"0x10", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the failing text in any assertion message.
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_EQ(StrToInt(c.text), *c.value);
        } else {
            EXPECT_THROW(StrToInt(c.text), ConversionError);
        }
    }
}

struct FloatCase {
    const char* text;
    std::optional<double> value;
};

TEST(TextToNumber, RealTexts)
{
    // Reals may have spaces on both sides, "5." or ".5", and exponents; infinities, NaN, the
    // out-of-range 1e400, commas and hex floats are refused.
    const FloatCase cases[] = {
        {"30.000", 30.0}, {" -7.5 ", -7.5}, {"+0.002", 0.002}, {"5.", 5.0}, {".5", 0.5}, {"1e-3", 0.001},
        {"2E2", 200.0}, {"0.29", 0.29},
        {"", std::nullopt}, {"inf", std::nullopt}, {"-inf", std::nullopt}, {"NaN", std::nullopt},
        {"1e400", std::nullopt}, {"1,5", std::nullopt}, {"0x1p3", std::nullopt}, {"abc", std::nullopt},
        {"--1", std::nullopt}, {".", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value) {
            // Exact equality holds only if the conversion lands on the same nearest double as the
            // literal.
            EXPECT_EQ(StrToFloat(c.text), *c.value);
        } else {
            EXPECT_THROW(StrToFloat(c.text), ConversionError);
        }
    }
}

TEST(TextToNumber, MessagesQuoteTheText)
{
    try {
        StrToInt("12a");
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
    try {
        StrToFloat("x");
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'x' is not a valid floating point value");
    }
}

} // namespace
} // namespace rv
