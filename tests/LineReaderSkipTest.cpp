// Passing over lines without reading them, as make --from counts the frames
// of a trajectory, or copying them for another thread to parse: lines of
// every length, across the reader's 1 MB buffer, and a file whose last line
// has no end.
#include "import/LineReader.h"
#include "tests/support/TempFiles.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rv::test {
namespace {

TEST(LineReaderSkip, PassesOverLinesAsReadingThemWould)
{
    TempDir dir;
    // Lines 1..n of growing and varying length, numbered, so that the line
    // after a skip tells where the skip ended.
    std::string text;
    const int lines = 120000;
    for (int i = 1; i <= lines; ++i)
        text += fmt::format("{}{}\n", i, std::string(static_cast<std::size_t>(i % 97), 'x'));
    ASSERT_GT(text.size(), std::size_t{3} << 20);  // several refills of the buffer
    const std::string path = dir.file("lines.txt");
    WriteText(path, text);

    struct Case {
        std::vector<long long> skips;  // skip, read one line, skip, ...
    };
    for (const Case& c : {Case{{0, 0}}, Case{{1, 5, 100}}, Case{{30000, 29999}}, Case{{119998}},
                          Case{{7, 40000, 3, 70000}}}) {
        SCOPED_TRACE(::testing::PrintToString(c.skips));
        LineReader reader(path);
        long long at = 0;
        for (long long skip : c.skips) {
            ASSERT_TRUE(reader.skipLines(skip));
            at += skip;
            EXPECT_EQ(reader.lineNumber(), at);
            std::string_view line;
            ASSERT_TRUE(reader.next(line));
            ++at;
            EXPECT_EQ(line, fmt::format("{}{}", at, std::string(static_cast<std::size_t>(at % 97), 'x')));
        }
    }
    // The file ends: skipping to its last line end passes, one more does not.
    LineReader all(path);
    EXPECT_TRUE(all.skipLines(lines));
    std::string_view line;
    EXPECT_FALSE(all.next(line));
    LineReader beyond(path);
    EXPECT_FALSE(beyond.skipLines(lines + 1));

    // A last line without its end counts as missing.
    WriteText(path, text + "cut");
    LineReader cut(path);
    EXPECT_FALSE(cut.skipLines(lines + 1));
}

TEST(LineReaderSkip, CopiesTheWholeLinesItPassesOver)
{
    TempDir dir;
    std::string text;
    const long long lines = 30000;
    for (long long i = 1; i <= lines; ++i)
        text += fmt::format("{} {}\r\n", i, std::string(static_cast<std::size_t>(i * 7 % 401), 'y'));
    ASSERT_GT(text.size(), std::size_t{3} << 20);
    const std::string path = dir.file("lines.txt");
    WriteText(path, text + "a last line cut short");

    LineReader reader(path);
    std::string copied;
    long long at = 0;
    for (long long count : {1LL, 0LL, 5000LL, 12345LL, 7LL}) {
        ASSERT_TRUE(reader.copyLines(count, copied));
        at += count;
        EXPECT_EQ(reader.lineNumber(), at);
        ASSERT_EQ(copied, text.substr(0, copied.size()));
        EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), at);
    }
    // The file ends first: the complete lines are copied, the cut one is not.
    EXPECT_FALSE(reader.copyLines(lines, copied));
    EXPECT_EQ(copied, text);
}

} // namespace
} // namespace rv::test
