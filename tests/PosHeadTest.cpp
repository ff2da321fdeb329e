// Reading a position file's head by a header layout.
#include "posfile/PosHead.h"
#include "setup/HeaderItems.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <optional>

namespace rv {
namespace {

using test::TempDir;
using test::WriteText;

// What one item is expected to read; `read` false means it could not.
struct Expected {
    HeadNumber kind;
    bool read;
    double value;  // the integer or the real
};

struct HeadCase {
    const char* name;
    std::vector<std::string> layout;
    std::string text;
    std::vector<Expected> values;
    std::optional<double> next;  // the first number after the head, when it can be read
};

// Line breaks, CR LF and extra numbers after the head do not matter. An unknown item such as 'mol.
// type' consumes no word, so in '5 9.5' Num. of Scenes still gets 5. Once one item fails, as with
// '30.0' for an integer or with 'abc', every later item fails and so does the next number. A head
// shorter than the layout fails from where the text ends.
std::vector<HeadCase> HeadCases()
{
    using enum HeadNumber;
    const std::vector<std::string> example = {"Num. of Mol. 1", "Num. of Mol. 2", "Num. of Scenes", "Region Size",
                                              "Time Step"};
    const std::vector<Expected> exampleValues = {
        {Integer, true, 100}, {Integer, true, 20}, {Integer, true, 50}, {Real, true, 30.0}, {Real, true, 0.002}};
    return {
        {"the example on one line", example, "100 20 50 30.0 0.002 1.5 2 3", exampleValues, 1.5},
        {"the example over lines", example, "100\n20 50\r\n30.0\n0.002\n1.5 2 3\n", exampleValues, 1.5},
        {"skipped int and float", {"int", "float", "Num. of Scenes"}, "7 0.5 100 -3.25",
         {{Integer, true, 7}, {Real, true, 0.5}, {Integer, true, 100}}, -3.25},
        {"empty layout", {}, "4.5 6", {}, 4.5},
        {"unknown texts read nothing", {"mol. type", "Num. of Scenes", "Region size"}, "5 9.5",
         {{None, false, 0}, {Integer, true, 5}, {None, false, 0}}, 9.5},
        {"a real where an integer is named", {"Num. of Mol. 1", "Time Step"}, "30.0 0.5",
         {{Integer, false, 0}, {Real, false, 0}}, std::nullopt},
        {"a word in the head", {"Mol. Type", "Num. of Scenes", "Initial Time"}, "3 abc 5.5",
         {{Integer, true, 3}, {Integer, false, 0}, {Real, false, 0}}, std::nullopt},
        {"a head shorter than the layout", {"Region Size x", "Region Size y", "Region Size z"}, "10\n",
         {{Real, true, 10}, {Real, false, 0}, {Real, false, 0}}, std::nullopt},
    };
}

TEST(PosHead, ReadsOneNumberPerItem)
{
    TempDir dir;
    const std::string path = dir.file("head.dat");
    for (const HeadCase& c : HeadCases()) {
        SCOPED_TRACE(c.name);
        WriteText(path, c.text);
        PosTextReader pos(path);
        // ReadPosHead gives one value per layout item, in layout order, each naming its item.
        const std::vector<HeadValue> values = ReadPosHead(pos, c.layout);
        ASSERT_EQ(values.size(), c.values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(values[i].item, c.layout[i]);
            EXPECT_EQ(values[i].kind, c.values[i].kind);
            EXPECT_EQ(values[i].read, c.values[i].read);
            if (values[i].read) {
                // Only the field that matches the kind is compared: the integer for Integer items,
                // the real otherwise.
                EXPECT_EQ(values[i].kind == HeadNumber::Integer ? values[i].integer : values[i].real,
                          c.values[i].value);
            }
        }
        double next = 0;
        // After the head, the reader stands on the first number past it, or stays failed when the
        // head could not be read whole.
        EXPECT_EQ(pos.readReal(next), c.next.has_value());
        if (c.next) {
            EXPECT_EQ(next, *c.next);
        }
    }
}

// The head is read from the start whatever an earlier reading left: the end
// of the file, or a failed number.
TEST(PosHead, ReadingTwiceStandsAtTheSamePlace)
{
    TempDir dir;
    const std::string path = dir.file("twice.dat");
    WriteText(path, "2 1.5 x");
    PosTextReader pos(path);
    const std::vector<std::string> layout = {"Num. of Scenes"};
    // Later rounds begin with the reader failed on 'x', yet the head still reads 2 and leaves 1.5
    // as the next number.
    for (int round = 0; round < 3; ++round) {
        ReadPosHead(pos, layout);
        double next = 0;
        ASSERT_TRUE(pos.readReal(next));
        EXPECT_EQ(next, 1.5);
        EXPECT_FALSE(pos.readReal(next));  // reads into the word and fails
    }
}

TEST(PosHead, ItemKinds)
{
    // Matching is exact: 'Int' differs in case and 'Time Step ' has a trailing space, so both give
    // None, as the empty text does.
    const std::pair<std::string_view, HeadNumber> cases[] = {
        {"int", HeadNumber::Integer},           {"Mol. Type", HeadNumber::Integer},
        {"Num. of Mol. 1", HeadNumber::Integer}, {"Num. of Mol. 2", HeadNumber::Integer},
        {"Num. of Scenes", HeadNumber::Integer}, {"float", HeadNumber::Real},
        {"Region Size", HeadNumber::Real},       {"Region Size x", HeadNumber::Real},
        {"Region Size y", HeadNumber::Real},     {"Region Size z", HeadNumber::Real},
        {"Initial Time", HeadNumber::Real},      {"Time Step", HeadNumber::Real},
        {"Int", HeadNumber::None},               {"Time Step ", HeadNumber::None},
        {"", HeadNumber::None},
    };
    for (const auto& [item, kind] : cases)
        EXPECT_EQ(NumberOfItem(item), kind) << item;
}

} // namespace
} // namespace rv
