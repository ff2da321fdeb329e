// Counting word ends 64 bytes at a time must agree with a walk byte by byte
// for every byte value and wherever the count runs out.
#include "posfile/WordEnds.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace rv {
namespace {

// AfterWords, one byte at a time.
const char* WalkedAfterWords(const char* first, const char* last, std::int64_t& count)
{
    bool spaceBefore = true;
    for (const char* p = first; p < last; ++p) {
        const bool space = IsWordSpace(*p);
        if (space && !spaceBefore && --count == 0)
            return p;
        spaceBefore = space;
    }
    return last;
}

// Half white space, half any byte at all.
std::string RandomBytes(std::mt19937& random, std::size_t size)
{
    const char spaces[] = {' ', '\t', '\n', '\r', '\v', '\f'};
    std::string bytes(size, ' ');
    for (char& c : bytes)
        c = std::uniform_int_distribution<int>(0, 1)(random) != 0
                ? spaces[std::uniform_int_distribution<std::size_t>(0, 5)(random)]
                : static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    return bytes;
}

TEST(WordEnds, CountingAgreesWithAWalkByteByByte)
{
    std::mt19937 random(11);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::string text = RandomBytes(random, std::uniform_int_distribution<std::size_t>(0, 400)(random));
        const char* const first = text.data();
        const char* const last = first + text.size();
        const std::int64_t words = std::uniform_int_distribution<std::int64_t>(1, 120)(random);
        SCOPED_TRACE(::testing::Message() << "trial " << trial << ", " << text.size() << " bytes, word " << words);

        std::int64_t walkedLeft = words;
        const char* const walked = WalkedAfterWords(first, last, walkedLeft);
        std::int64_t left = words;
        EXPECT_EQ(AfterWords(first, last, left) - first, walked - first);
        EXPECT_EQ(left, walkedLeft);
    }
}

} // namespace
} // namespace rv
