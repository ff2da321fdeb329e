/*
 * Checks that FormatGeneral writes a double the way printf's "%g" does: six significant digits,
 * trailing zeros dropped, and exponent form when the decimal exponent is below -4 or at least 6.
 * For example, 0.00001 has exponent -5 and becomes "1e-05", while 999999.5 rounds up to exponent 6
 * and becomes "1e+06". A fixed list gives named cases, and a random sweep compares against the C
 * library.
 */
#include "fileops/GeneralNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace rv {
namespace {

TEST(GeneralNumber, SixSignificantDigitsAsCsPercentG)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {30, "30"},
        {0.005, "0.005"},
        {-1.5, "-1.5"},
        {12.34, "12.34"},
        {0, "0"},
        {-0.0, "-0"},
        {2.3456789, "2.34568"},
        {12345.65, "12345.6"},  // a little below 12345.65 in binary
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {123456, "123456"},
        {999999.5, "1e+06"},
        {1234567, "1.23457e+06"},
        {1e100, "1e+100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.value), c.text) << c.text;
}

// The C library's "%g" is the reference, ties and exponent switches included.
TEST(GeneralNumber, AgreesWithTheCLibrary)
{
    // The fixed seed makes every run draw the same values, so a failure can be repeated.
    std::mt19937_64 random(20240601);
    std::uniform_int_distribution<std::int64_t> stored(-5'000'000'000, 5'000'000'000);
    std::uniform_real_distribution<double> exponent(-12, 12);
    for (int i = 0; i < 100000; ++i) {
        // The first value is an integer up to 5e9 scaled by 0.01 in long double, which gives
        // two-decimal values. The second is a power of ten between 1e-12 and 1e12 that crosses
        // both exponent switches.
        for (double value : {static_cast<double>(stored(random) * 0.01L), std::pow(10.0, exponent(random))}) {
            char want[64];
            std::snprintf(want, sizeof want, "%g", value);
            // ASSERT stops at the first mismatch instead of reporting up to two hundred thousand.
            ASSERT_EQ(FormatGeneral(value), want);
        }
    }
}

} // namespace
} // namespace rv
