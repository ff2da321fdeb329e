// The position-file reader parses numbers in place in its buffer: words that
// run past the buffer's end, or that start like a number and go on, must
// still read as whole words.
#include "posfile/PosTextReader.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace rv {
namespace {

using test::TempDir;
using test::WriteText;

struct LongWordCase {
    const char* name;
    std::string word;
    std::optional<double> real;  // nothing: not a number
};

std::vector<LongWordCase> LongWordCases()
{
    const std::string zeros(300, '0');
    return {
        {"300 digits", "1" + zeros, std::strtod(("1" + zeros).c_str(), nullptr)},
        {"300 decimals", "0." + zeros + "5", std::strtod(("0." + zeros + "5").c_str(), nullptr)},
        {"a number, then letters", "1" + zeros + "x", std::nullopt},
        {"a number, then a second point", "1." + zeros + ".5", std::nullopt},
    };
}

// Each word straddles the end of the reader's buffer at several places, and
// the number after it must still be read.
TEST(PosTextReaderBuffer, LongWordsAcrossTheBufferEnd)
{
    TempDir dir;
    const std::string path = dir.file("long.dat");
    for (const LongWordCase& c : LongWordCases()) {
        for (std::size_t before : {std::size_t{1}, std::size_t{150}, c.word.size() - 1}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << before << " characters before the end");
            WriteText(path, std::string(PosTextReader::BufferBytes - before, ' ') + c.word + " 8\n");
            PosTextReader reader(path);
            double x = -1;
            ASSERT_EQ(reader.readReal(x), c.real.has_value());
            if (!c.real) {
                EXPECT_EQ(reader.failure(), PosTextReader::Failure::NotANumber);
                EXPECT_EQ(reader.badWord(), c.word.substr(0, 40) + "...");
                continue;
            }
            EXPECT_EQ(x, *c.real);
            int eight = 0;
            ASSERT_TRUE(reader.readInt(eight));
            EXPECT_EQ(eight, 8);
        }
    }
}

// A word longer than the whole buffer is no number, and the reader says so
// instead of reading on without end.
TEST(PosTextReaderBuffer, AWordLongerThanTheBufferFails)
{
    TempDir dir;
    const std::string path = dir.file("endless.dat");
    WriteText(path, "1 " + std::string(PosTextReader::BufferBytes + 10, '7') + " 2");
    PosTextReader reader(path);
    double x = 0;
    ASSERT_TRUE(reader.readReal(x));
    EXPECT_FALSE(reader.readReal(x));
    EXPECT_EQ(reader.failure(), PosTextReader::Failure::LongWord);
    EXPECT_EQ(reader.describeFailure("scene 1"),
              "\"" + path + "\" holds a word of more than 1 MB where scene 1 needs a number.");
}

// A number that starts a word is not enough: the whole word must be one.
TEST(PosTextReaderBuffer, NumberFollowedByMoreIsNoNumber)
{
    TempDir dir;
    const std::string path = dir.file("more.dat");
    for (const char* text : {"12abc 3", "12+3 4", "7-", "30.0 1"}) {
        SCOPED_TRACE(text);
        WriteText(path, text);
        PosTextReader reader(path);
        int value = -1;
        EXPECT_FALSE(reader.readInt(value));
        EXPECT_EQ(value, -1) << "a failed read leaves the value alone";
        EXPECT_EQ(reader.failure(), PosTextReader::Failure::NotANumber);
    }
}

// The last number may end the file, with or without a line end.
TEST(PosTextReaderBuffer, NumbersThatEndTheFile)
{
    TempDir dir;
    const std::string path = dir.file("end.dat");
    for (const char* text : {"1.5 -2", "1.5 -2\n", "1.5\t-2 \r\n\n"}) {
        SCOPED_TRACE(text);
        WriteText(path, text);
        PosTextReader reader(path);
        double x = 0;
        int y = 0;
        ASSERT_TRUE(reader.readReal(x));
        ASSERT_TRUE(reader.readInt(y));
        EXPECT_EQ(x, 1.5);
        EXPECT_EQ(y, -2);
        EXPECT_FALSE(reader.readInt(y));
        EXPECT_EQ(reader.failure(), PosTextReader::Failure::End);
    }
}

// Copying words gives the file's words in order, whatever white space
// separates them and wherever the buffer ends: a text of about three
// buffers, copied in runs of random length, against its words split apart.
TEST(PosTextReaderBuffer, CopiedWordsAreTheFilesWords)
{
    TempDir dir;
    const std::string path = dir.file("words.dat");
    std::mt19937 random(7);
    const char* const spaces[] = {" ", "\n", "\t", "\r\n", "  \v\f "};
    std::string text = "\n ";
    std::vector<std::string> words;
    while (text.size() < 3 * PosTextReader::BufferBytes) {
        std::string word(std::uniform_int_distribution<std::size_t>(1, 90)(random), 'x');
        for (char& c : word)
            c = static_cast<char>(std::uniform_int_distribution<int>('!', '~')(random));
        words.push_back(word);
        text += word + spaces[std::uniform_int_distribution<std::size_t>(0, 4)(random)];
    }
    for (const bool spaceAtEnd : {true, false}) {
        SCOPED_TRACE(spaceAtEnd ? "white space at the end" : "a word at the end");
        WriteText(path, spaceAtEnd ? text : text.substr(0, text.find_last_not_of(" \n\t\r\v\f") + 1));
        PosTextReader reader(path);
        std::string copied;
        std::size_t taken = 0;
        while (taken < words.size()) {
            const std::size_t run =
                std::min(std::uniform_int_distribution<std::size_t>(1, 5000)(random), words.size() - taken);
            ASSERT_TRUE(reader.copyWords(static_cast<std::int64_t>(run), copied)) << "at word " << taken;
            taken += run;
        }
        std::istringstream in(copied);
        std::size_t i = 0;
        for (std::string word; in >> word; ++i)
            ASSERT_EQ(word, words.at(i)) << "word " << i;
        EXPECT_EQ(i, words.size());
        EXPECT_FALSE(reader.copyWords(1, copied));
        EXPECT_EQ(reader.failure(), PosTextReader::Failure::End);
    }
}

} // namespace
} // namespace rv
