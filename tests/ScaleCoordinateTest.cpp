// Coordinates in hundredths: ScaleCoordinate against the extended-precision
// product it replaced, on hundredths and their neighbours, the int32 limits,
// special values and random doubles.
// REVEDUDOD_SCALE_SAMPLES sets the number of random doubles of each kind
// (default 10^6); 10^8 takes a few minutes.
#include "make/ScaleCoordinate.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace rv {
namespace {

std::optional<std::int32_t> Extended(double x)
{
    const long double value = std::trunc(static_cast<long double>(x) * 100);
    if (!(value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> Scaled(double x)
{
    std::int32_t scaled = 0;
    if (!ScaleCoordinate(x, scaled))
        return std::nullopt;
    return scaled;
}

std::string Describe(std::optional<std::int32_t> v)
{
    return v ? std::to_string(*v) : "refused";
}

// Compares both forms on many values, reporting the first few differences.
class Differences {
public:
    ~Differences() { EXPECT_EQ(count_, 0) << "of " << checked_ << " values"; }

    void check(double x)
    {
        ++checked_;
        const auto expected = Extended(x);
        const auto actual = Scaled(x);
        if (actual == expected)
            return;
        if (++count_ <= 10)
            ADD_FAILURE() << std::hexfloat << x << std::defaultfloat << " (" << x << "): " << Describe(actual)
                          << ", the extended product gives " << Describe(expected);
    }
    // x and `ulps` doubles on either side of it.
    void checkAround(double x, int ulps)
    {
        check(x);
        double below = x, above = x;
        for (int i = 0; i < ulps; ++i) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            check(below);
            check(above);
        }
    }

private:
    long long count_ = 0;
    long long checked_ = 0;
};

long long Samples()
{
    const char* text = std::getenv("REVEDUDOD_SCALE_SAMPLES");
    return text ? std::atoll(text) : 1'000'000;
}

TEST(ScaleCoordinate, TruncatesTowardZero)
{
    const std::pair<double, std::int32_t> cases[] = {
        {0.29, 28},  // its binary value lies just below 0.29
        {-1.5, -150},
        {2.5, 250},
        {12.3456, 1234},
        {-12.3456, -1234},
        {-0.001, 0},
        {1.0, 100},
        {21474836.25, 2147483625},
        {-21474836.48, -2147483647 - 1},
    };
    for (const auto& [x, expected] : cases) {
        std::int32_t scaled = 0;
        EXPECT_TRUE(ScaleCoordinate(x, scaled)) << x;
        EXPECT_EQ(scaled, expected) << x;
    }
    for (double x : {21474836.5, -21474836.5, 1e300}) {
        std::int32_t scaled = 0;
        EXPECT_FALSE(ScaleCoordinate(x, scaled)) << x;
    }
}

// The hundredths a position file holds and the doubles next to them, whose
// exact products lie just beside an integer, up to and past the int32 limits.
TEST(ScaleCoordinate, MatchesTheExtendedProductAroundHundredths)
{
    Differences differences;
    for (long long k = -300'000; k <= 300'000; ++k)
        differences.checkAround(static_cast<double>(k) / 100, 3);
    const long long limits[] = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    for (long long limit : limits)
        for (long long k = limit - 20'000; k <= limit + 20'000; ++k)
            differences.checkAround(static_cast<double>(k) / 100, 3);
    std::mt19937_64 random(1);
    std::uniform_int_distribution<long long> anyK(-(1LL << 32), 1LL << 32);
    for (long long i = 0; i < Samples() / 8; ++i)
        differences.checkAround(static_cast<double>(anyK(random)) / 100, 3);
}

TEST(ScaleCoordinate, MatchesTheExtendedProductOnSpecialValues)
{
    using limits = std::numeric_limits<double>;
    Differences differences;
    for (double x : {0.0, limits::infinity(), limits::quiet_NaN(), limits::signaling_NaN(), limits::denorm_min(),
                     limits::min(), limits::max(), 0.005, 0.01, 0.015, 1.0, 21474836.47, 21474836.48, 21474836.49,
                     21474836.4799999994, 21474836.4899999993, 9007199254740992.0 / 100, 9007199254740992.0,
                     1e300}) {
        differences.checkAround(x, 100);
        differences.checkAround(-x, 100);
    }
}

TEST(ScaleCoordinate, MatchesTheExtendedProductOnRandomDoubles)
{
    Differences differences;
    std::mt19937_64 random(2);
    std::uniform_real_distribution<double> inRange(-21474837.0, 21474837.0);
    std::uniform_real_distribution<double> exponent(-30.0, 10.0);
    const long long n = Samples();
    for (long long i = 0; i < n; ++i) {
        differences.check(std::bit_cast<double>(random()));  // all doubles: subnormal, huge, inf, NaN
        differences.check(inRange(random));
        const double magnitude = std::exp2(exponent(random));
        differences.check(random() % 2 ? magnitude : -magnitude);
    }
}

} // namespace
} // namespace rv
