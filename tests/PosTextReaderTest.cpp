// The position-file reader: its number grammar, white space, buffer
// boundaries, the failed state and the head preview's lines.
#include "posfile/PosHead.h"
#include "posfile/PosTextReader.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace rv {
namespace {

using test::TempDir;
using test::WriteText;

struct WordCase {
    const char* word;
    std::optional<int> integer;  // nothing: not an integer word
    std::optional<double> real;  // nothing: not a real word
};

// Integers take an optional sign and leading zeros and must fit in int, so 2147483648 reads only
// as a real. Reals also take a point with digits on either side or on one side only, and an e or E
// exponent. Underflow gives 0, while overflow, inf, nan, hex, a decimal comma and a d exponent are
// all refused.
const WordCase WordCases[] = {
    {"42", 42, 42.0},
    {"+7", 7, 7.0},
    {"-0", 0, -0.0},
    {"007", 7, 7.0},
    {"2147483647", 2147483647, 2147483647.0},
    {"-2147483648", -2147483647 - 1, -2147483648.0},
    {"2147483648", std::nullopt, 2147483648.0},
    {"30.0", std::nullopt, 30.0},
    {"5.", std::nullopt, 5.0},
    {".5", std::nullopt, 0.5},
    {"-.5", std::nullopt, -0.5},
    {"+.5e1", std::nullopt, 5.0},
    {"1e5", std::nullopt, 1e5},
    {"1E-2", std::nullopt, 0.01},
    {"2.5e+2", std::nullopt, 250.0},
    {"0.1", std::nullopt, 0.1},
    {"1e-400", std::nullopt, 0.0},
    {"1e400", std::nullopt, std::nullopt},
    {"1e", std::nullopt, std::nullopt},
    {"e5", std::nullopt, std::nullopt},
    {".", std::nullopt, std::nullopt},
    {"+", std::nullopt, std::nullopt},
    {"-", std::nullopt, std::nullopt},
    {"+-5", std::nullopt, std::nullopt},
    {"--5", std::nullopt, std::nullopt},
    {"inf", std::nullopt, std::nullopt},
    {"-infinity", std::nullopt, std::nullopt},
    {"nan", std::nullopt, std::nullopt},
    {"0x10", std::nullopt, std::nullopt},
    {"1,5", std::nullopt, std::nullopt},
    {"12abc", std::nullopt, std::nullopt},
    {"1d5", std::nullopt, std::nullopt},
};

TEST(PosTextReader, ReadsEachWordAsTheGrammarSays)
{
    TempDir dir;
    const std::string path = dir.file("word.dat");
    for (const WordCase& c : WordCases) {
        SCOPED_TRACE(c.word);
        // White space before the word and a line end after it must be skipped.
        WriteText(path, std::string("  ") + c.word + "\n");
        PosTextReader reader(path);
        ASSERT_TRUE(reader.isOpen());

        int integer = -99;
        EXPECT_EQ(reader.readInt(integer), c.integer.has_value());
        EXPECT_EQ(integer, c.integer.value_or(-99)) << "a failed read leaves the value alone";

        // Rewinding clears the failed state that a refused integer read leaves, so the same word
        // can be read again as a real.
        reader.rewind();
        double real = -99;
        EXPECT_EQ(reader.readReal(real), c.real.has_value());
        if (c.real) {
            EXPECT_EQ(real, *c.real);
            // The sign bit is checked as well, because '-0' must give -0.0 and that compares equal
            // to 0.0.
            EXPECT_EQ(std::signbit(real), std::signbit(*c.real));
        } else {
            EXPECT_EQ(reader.failure(), PosTextReader::Failure::NotANumber);
            // A refused word is reported whole.
            EXPECT_EQ(reader.badWord(), c.word);
        }
    }
}

TEST(PosTextReader, AnyWhiteSpaceSeparatesNumbers)
{
    TempDir dir;
    const std::string path = dir.file("spaces.dat");
    // Tab, CR LF, vertical tab, form feed, blank lines and repeated blanks all separate numbers.
    // After 6, the next read reports End rather than a bad word.
    WriteText(path, "1\t2\r\n3\v4\f 5\n\n   6");
    PosTextReader reader(path);
    for (int expected = 1; expected <= 6; ++expected) {
        int value = 0;
        ASSERT_TRUE(reader.readInt(value));
        EXPECT_EQ(value, expected);
    }
    int value = 0;
    EXPECT_FALSE(reader.readInt(value));
    EXPECT_EQ(reader.failure(), PosTextReader::Failure::End);
}

// Numbers that straddle the end of the reader's buffer are read whole.
TEST(PosTextReader, WordsAcrossTheBufferBoundary)
{
    TempDir dir;
    const std::string path = dir.file("long.dat");
    // The 8-character word starts at offset BufferBytes - shift, so shifts 1 to 7 cut it at the
    // BufferBytes mark and shift 0 starts it there. A run of BufferBytes line ends must then be
    // skipped to reach 9.
    for (std::size_t shift : {0, 1, 3, 6, 7}) {
        SCOPED_TRACE(shift);
        const std::string word = "123.4567";
        std::string text(PosTextReader::BufferBytes - shift, ' ');
        text += word + " 8 " + std::string(PosTextReader::BufferBytes, '\n') + "9";
        WriteText(path, text);
        PosTextReader reader(path);
        double x = 0;
        int eight = 0, nine = 0;
        ASSERT_TRUE(reader.readReal(x));
        EXPECT_EQ(x, 123.4567);
        ASSERT_TRUE(reader.readInt(eight));
        EXPECT_EQ(eight, 8);
        ASSERT_TRUE(reader.readInt(nine));
        EXPECT_EQ(nine, 9);
    }
}

TEST(PosTextReader, StaysFailedUntilRewound)
{
    TempDir dir;
    const std::string path = dir.file("fail.dat");
    WriteText(path, "1 x 3");
    PosTextReader reader(path);
    int value = 0;
    ASSERT_TRUE(reader.readInt(value));
    // Once 'x' fails, every read fails, even the read of the 3 after it, and readLine gives an
    // empty line. Rewind clears the failure and starts again at 1.
    EXPECT_FALSE(reader.readInt(value));
    EXPECT_EQ(reader.describeFailure("scene 2"), "\"" + path + "\" holds 'x' where scene 2 needs a number.");
    double real = 0;
    EXPECT_FALSE(reader.readReal(real)) << "3 follows, but the reader has failed";
    EXPECT_TRUE(reader.readLine().empty());

    reader.rewind();
    EXPECT_FALSE(reader.failed());
    ASSERT_TRUE(reader.readInt(value));
    EXPECT_EQ(value, 1);
}

TEST(PosTextReader, NamesTheFileWhenItEnds)
{
    TempDir dir;
    const std::string path = dir.file("short.dat");
    WriteText(path, "1.0 2.0");
    PosTextReader reader(path);
    double x = 0;
    // After reading to the end, describeFailure says the file ends inside the named part instead
    // of naming a word.
    while (reader.readReal(x)) {
    }
    EXPECT_EQ(reader.describeFailure("scene 1"), "\"" + path + "\" ends inside scene 1.");
}

TEST(PosTextReader, CannotOpenMissingFilesOrFolders)
{
    TempDir dir;
    PosTextReader reader;
    // A missing file and a path with an empty file name both fail to open, and the reader stays
    // closed.
    EXPECT_FALSE(reader.open(dir.file("missing.dat")));
    EXPECT_FALSE(reader.open(dir.file("")));
    EXPECT_FALSE(reader.isOpen());
}

struct PreviewCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // the first lines; the rest of the 20 are empty
};

// ReadPreviewLines gives exactly 20 lines and pads with empty ones. LF ends a line and drops a CR
// just before it; any other CR stays in the line. A line of more than 255 characters, counting a
// lone CR, shows its first 255 and ends the preview. A line of 255 characters followed by LF or CR
// LF is still whole.
std::vector<PreviewCase> PreviewCases()
{
    const std::string long255(255, 'a');
    return {
        {"three lines", "1\n2 3\n4\n", {"1", "2 3", "4"}},
        {"CR LF, last line without end", "10\r\n20\r\n30", {"10", "20", "30"}},
        {"empty file", "", {}},
        {"empty lines kept", "\n\nz\n", {"", "", "z"}},
        {"CR inside a line kept", "a\rb\n", {"a\rb"}},
        {"300 characters", std::string(300, 'b') + "\nnext\n", {std::string(255, 'b')}},
        {"255 characters and CR LF", long255 + "\r\nx\n", {long255, "x"}},
        {"255 characters and LF", long255 + "\nx", {long255, "x"}},
        {"256 characters", long255 + "c\nx\n", {long255}},
        {"255 characters, CR, no LF", long255 + "\rx\n", {long255}},
    };
}

TEST(PosTextReader, PreviewGivesTwentyLines)
{
    TempDir dir;
    const std::string path = dir.file("preview.dat");
    for (const PreviewCase& c : PreviewCases()) {
        SCOPED_TRACE(c.name);
        WriteText(path, c.text);
        PosTextReader reader(path);
        std::vector<std::string> expected = c.lines;
        expected.resize(20);
        EXPECT_EQ(ReadPreviewLines(reader), expected);
        EXPECT_FALSE(reader.failed()) << "the preview leaves the reader rewound";
    }
}

TEST(PosTextReader, HeadIsReadFromTheStartAfterTheLongLinePreview)
{
    TempDir dir;
    const std::string path = dir.file("wide.dat");
    // The first line is 300 characters long, over the preview's 255, so the preview stops inside
    // it; the integer read afterwards must still start at 7.
    WriteText(path, "7" + std::string(299, ' ') + "\n8\n");
    PosTextReader reader(path);
    ReadPreviewLines(reader);
    int value = 0;
    ASSERT_TRUE(reader.readInt(value));
    EXPECT_EQ(value, 7);
}

} // namespace
} // namespace rv
