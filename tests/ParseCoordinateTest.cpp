// Coordinates read straight to hundredths against parsing a double and
// scaling it: the same end of the number, the same hundredths, the same
// refusals, on decimals whose hundredths the digits decide, on those whose
// scaled value lies at or next to an integer, and on words of every shape.
// REVEDUDOD_SCALE_SAMPLES sets the number of random words of each kind
// (default 10^6).
#include "fuzz/CheckCoordinateParse.h"
#include "make/ParseCoordinate.h"
#include "posfile/PosTextReader.h"
#include "tests/support/TempFiles.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace rv {
namespace {

long long Samples()
{
    const char* text = std::getenv("REVEDUDOD_SCALE_SAMPLES");
    return text ? std::atoll(text) : 1'000'000;
}

// Checks many words, reporting the first few differences.
class Differences {
public:
    ~Differences() { EXPECT_EQ(count_, 0) << "of " << checked_ << " words"; }

    void check(const std::string& word)
    {
        ++checked_;
        const std::string difference = fuzz::CoordinateParseDifference(word);
        if (!difference.empty() && ++count_ <= 10)
            ADD_FAILURE() << difference;
    }

private:
    long long count_ = 0;
    long long checked_ = 0;
};

TEST(ParseCoordinate, ReadsHundredthsTruncatedTowardZero)
{
    const std::pair<const char*, std::int32_t> cases[] = {
        {"12.34567", 1234},
        {"-12.34567", -1234},
        {"+0.00999", 0},
        {"-.56789", -56},
        {"0.290", 28},  // 0.29 is just below it as a double
        {"0.29", 28},
        {"1.5e2", 15000},
        {"7", 700},
        {"21474836.47999", 2147483647},
        {"-21474836.48999", -2147483647 - 1},
    };
    for (const auto& [word, expected] : cases) {
        const std::string text = word;
        ScaledCoordinate c;
        EXPECT_EQ(ParseCoordinate(text.data(), text.data() + text.size(), c), text.data() + text.size()) << word;
        EXPECT_TRUE(c.inRange) << word;
        EXPECT_EQ(c.hundredths, expected) << word;
    }
    const std::string outside = "21474836.48001";
    ScaledCoordinate c;
    EXPECT_NE(ParseCoordinate(outside.data(), outside.data() + outside.size(), c), nullptr);
    EXPECT_FALSE(c.inRange);
    EXPECT_EQ(c.value, 21474836.48001);
}

// Through the position-file reader: coordinates that straddle the end of its
// buffer, that end the file, and words that only start like a coordinate.
TEST(ParseCoordinate, ReadsWordsAcrossTheReadersBufferBoundary)
{
    test::TempDir dir;
    const std::string path = dir.file("long.dat");
    for (std::size_t shift : {0, 1, 3, 6, 7, 9}) {
        SCOPED_TRACE(shift);
        std::string text(PosTextReader::BufferBytes - shift, ' ');
        text += "-123.45678 7.25001x " + std::string(PosTextReader::BufferBytes, '\n') + "0.12345";
        test::WriteText(path, text);
        PosTextReader reader(path);
        ScaledCoordinate c;
        ASSERT_TRUE(reader.read(ParseCoordinate, c));
        EXPECT_EQ(c.hundredths, -12345);
        EXPECT_FALSE(reader.read(ParseCoordinate, c));
        EXPECT_EQ(reader.badWord(), "7.25001x");
        reader.rewind();
        ASSERT_TRUE(reader.skipWords(2));
        ASSERT_TRUE(reader.read(ParseCoordinate, c));
        EXPECT_EQ(c.hundredths, 12);
    }
}

// Words of a set shape: an integer part of up to 9 digits, up to 12
// decimals, either sign, and what may follow a number.
TEST(ParseCoordinate, AgreesOnWordsOfEveryShape)
{
    const char* const signs[] = {"", "-", "+"};
    const char* const tails[] = {"", " ", "\n", "e3", "E-2", "x", ".5", "1"};
    Differences differences;
    std::mt19937_64 random(3);
    const auto digits = [&random](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + random() % 10);
        return text;
    };
    for (long long i = 0; i < Samples(); ++i) {
        std::string word = signs[random() % 3];
        word += digits(static_cast<int>(random() % 10));
        if (random() % 8 != 0)
            word += '.' + digits(static_cast<int>(random() % 13));
        if (random() % 4 == 0)
            word += tails[random() % std::size(tails)];
        differences.check(word);
    }
}

// Hundredths followed by decimals that put the scaled value at, or a few
// units of the last digit beside, an integer: there the double's rounding
// decides, and the reading must not guess.
TEST(ParseCoordinate, AgreesBesideIntegers)
{
    Differences differences;
    std::mt19937_64 random(4);
    std::uniform_int_distribution<long long> hundredths(-2'147'483'700, 2'147'483'700);
    for (long long i = 0; i < Samples(); ++i) {
        const long long k = i < 20'000 ? (i % 2 ? 2'147'483'647 - i / 2 : -2'147'483'648 + i / 2) : hundredths(random);
        const long long magnitude = k < 0 ? -k : k;
        const std::string whole = fmt::format("{}{}.{:02}", k < 0 ? "-" : "", magnitude / 100, magnitude % 100);
        const int zeros = static_cast<int>(random() % 18);
        const std::string last = std::to_string(random() % 10);
        differences.check(whole + std::string(static_cast<std::size_t>(zeros), '0') + last);
        differences.check(whole + std::string(static_cast<std::size_t>(zeros), '9') + last);
        differences.check(whole + std::string(static_cast<std::size_t>(zeros), '0'));
    }
}

} // namespace
} // namespace rv
