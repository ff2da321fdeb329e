// Finding each scene's text by counting words in blocks: the spans must lie
// where a plain walk over the words puts them, wherever the blocks end,
// whatever white space separates the words, however the file ends, in any
// order of asking and when threads ask at once.
#include "posfile/PosTextReader.h"
#include "posfile/SceneSpans.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace rv {

// Span lives in namespace rv, so defining this here lets ASSERT_EQ and vector comparison find it
// through argument-dependent lookup. Only begin and end are compared.
bool operator==(const SceneSpans::Span& a, const SceneSpans::Span& b)
{
    return a.begin == b.begin && a.end == b.end;
}

namespace {

using test::TempDir;
using test::WriteText;

// Scene k from the end of word (k - 1) x `words` (or `start`) to the end of
// word k x `words`, or the end of the text, found by walking the text.
std::vector<SceneSpans::Span> WalkedSpans(const std::string& text, std::int64_t start, std::int64_t words,
                                          int scenes)
{
    // This is a reference walk over the words, kept simple enough to trust. ends holds the offset
    // just after each word; for "1 2 3 4 5" it is {1, 3, 5, 7, 9}.
    std::vector<std::int64_t> ends;  // just after each word
    bool inWord = false;
    const auto size = static_cast<std::int64_t>(text.size());
    for (std::int64_t i = start; i < size; ++i) {
        // It uses the same IsWordSpace as the code under test, so both agree on what white space
        // is.
        const bool space = IsWordSpace(text[static_cast<std::size_t>(i)]);
        if (space && inWord)
            ends.push_back(i);
        inWord = !space;
    }
    // A text that ends inside a word closes that word at the text's size.
    if (inWord)
        ends.push_back(size);
    // after(n) gives the end of word n, gives start for n = 0, and gives the text's size past the
    // last word. For "1 2 3 4 5" with two words per scene, scene 3 is {7, 9} and scene 4 is {9,
    // 9}.
    const auto after = [&](std::int64_t n) {
        if (n == 0)
            return start;
        return n <= static_cast<std::int64_t>(ends.size()) ? ends[static_cast<std::size_t>(n - 1)] : size;
    };
    std::vector<SceneSpans::Span> spans;
    for (int k = 1; k <= scenes; ++k)
        spans.push_back({after((k - 1) * words), after(k * words)});
    return spans;
}

// This builds words of 1 to 30 printable non-blank characters separated by one of five white space
// runs. The text starts with blanks, so the first scene begins after white space. A fixed seed
// makes each text repeatable, and the result may pass bytes by up to one word.
std::string RandomWords(std::size_t bytes, unsigned seed)
{
    std::mt19937 random(seed);
    const char* const spaces[] = {" ", "\n", "\t", "\r\n", "  \v\f "};
    std::string text = "\n ";
    while (text.size() < bytes) {
        std::string word(std::uniform_int_distribution<std::size_t>(1, 30)(random), 'x');
        for (char& c : word)
            c = static_cast<char>(std::uniform_int_distribution<int>('!', '~')(random));
        text += word + spaces[std::uniform_int_distribution<std::size_t>(0, 4)(random)];
    }
    return text;
}

struct SpansCase {
    const char* what;
    std::string text;
    // This is a byte offset into the text. Words before it belong to the head and are not counted.
    std::int64_t start;  // where the head ends
    std::int64_t sceneWords;
};

TEST(SceneSpans, LieWhereTheWordsAre)
{
    const std::string random = RandomWords(20'000, 3);
    const SpansCase cases[] = {
        {"lines of three", "1 2 3\n4 5 6\n7 8 9\n", 0, 3},
        {"after a head that ends with a word", "HEAD 1 2 3 4 5 6", 4, 3},
        {"a head, then a line end", "H1 H2\n1 2 3\n4 5 6\n", 5, 2},
        {"no line end at the end", "1 2 3 4 5", 0, 2},
        {"all kinds of white space", "\r\n 1\t2\r\n3 \v4\f5 6\r\n\n", 0, 2},
        {"nothing after the head", "HEAD", 4, 3},
        {"white space only", "     \n\n   ", 0, 1},
        {"an empty file", "", 0, 2},
        {"random words, whole scenes", random, 0, 7},
        {"random words after a head", random, 40, 11},
        {"random words cut in a word", random.substr(0, random.size() - 7), 0, 13},
    };
    TempDir dir;
    const std::string path = dir.file("pos.dat");
    for (const SpansCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(path, c.text);
        const PosTextReader reader(path);
        // A word and its separator need at least two bytes, so size / 2 bounds the words. Adding 3
        // also asks for scenes wholly past the end; an empty file gives 3 such scenes.
        const int scenes = static_cast<int>(c.text.size() / 2 / c.sceneWords) + 3;  // beyond the end too
        const std::vector<SceneSpans::Span> walked = WalkedSpans(c.text, c.start, c.sceneWords, scenes);
        // Blocks of 1, 2 and 7 bytes put word and white space boundaries on every block edge.
        for (const std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64},
                                        SceneSpans::DefaultBlockBytes}) {
            SCOPED_TRACE(block);
            SceneSpans inOrder(reader.file(), c.start, c.sceneWords, block);
            // A separate fresh object is asked from the last scene down to the first, so it finds
            // late scenes without any earlier scene found first.
            SceneSpans backwards(reader.file(), c.start, c.sceneWords, block);
            // Both objects share this one scratch buffer, whose size comes from inOrder.
            std::vector<char> scratch(inOrder.scratchBytes());
            for (int k = 1; k <= scenes; ++k) {
                ASSERT_EQ(inOrder.find(k, scratch), walked[static_cast<std::size_t>(k - 1)]) << "scene " << k;
                ASSERT_EQ(backwards.find(scenes + 1 - k, scratch), walked[static_cast<std::size_t>(scenes - k)])
                    << "scene " << scenes + 1 - k << ", asked backwards";
            }
        }
    }
}

// Four threads share one SceneSpans, and each thread has its own scratch buffer. They write
// disjoint slots of found, because each scene number is handed out exactly once.
TEST(SceneSpans, ThreadsAskingAtOnceShareTheCounting)
{
    TempDir dir;
    const std::string path = dir.file("pos.dat");
    const std::string text = RandomWords(3'000'000, 5);
    WriteText(path, text);
    const PosTextReader reader(path);
    const int scenes = 400;
    const std::vector<SceneSpans::Span> walked = WalkedSpans(text, 0, 1000, scenes);
    SceneSpans spans(reader.file(), 0, 1000, 4096);
    std::vector<SceneSpans::Span> found(scenes);
    std::atomic<int> next = 1;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            std::vector<char> scratch(spans.scratchBytes());
            // next++ is atomic, so no two threads get the same k. A thread stops once the counter
            // passes scenes.
            for (int k = next++; k <= scenes; k = next++)
                found[static_cast<std::size_t>(k - 1)] = spans.find(k, scratch);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(found == walked);
}

// A range of the file reads as a file that holds just those bytes.
TEST(SceneSpans, ARangeReadsAsAFileOfItsBytes)
{
    TempDir dir;
    const std::string path = dir.file("pos.dat");
    WriteText(path, "1 2 3 4 5 6");
    const PosTextReader whole(path);
    PosTextReader range;
    // This takes bytes 1 up to 7, which is " 2 3 4". Reading stops at the end of the range, not at
    // the end of the file.
    range.readRange(whole.file(), path, 1, 7);  // " 2 3 4"
    std::vector<int> read;
    for (int value = 0; range.readInt(value);)
        read.push_back(value);
    EXPECT_EQ(read, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(range.failure(), PosTextReader::Failure::End);
    // The message names the whole file's path and the caller's phrase.
    EXPECT_EQ(range.describeFailure("scene 2"), "\"" + path + "\" ends inside scene 2.");
}

} // namespace
} // namespace rv
