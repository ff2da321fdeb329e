// The File Processing page without its window: the selected operation and
// Input File 2's state, Input File 1's folder rule, and when the page is
// told to show itself again.
#include "app/core/FileProcessModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rv {
namespace {

using Field = FileProcessField;

// A fresh page selects Connect, enables Input File 2 and holds empty text in all three fields.
TEST(FileProcessModel, StartsWithConnectingAndEmptyFields)
{
    const FileProcessModel page;
    EXPECT_EQ(page.selected(), FileOperation::Connect);
    EXPECT_TRUE(page.input2Enabled());
    for (Field field : {Field::InputFile1, Field::InputFile2, Field::OutputFile})
        EXPECT_EQ(page.text(field), "");
}

TEST(FileProcessModel, OnlyConnectingAndCombiningEnableInputFile2AndItsTextStays)
{
    // Only Connect and Combine are paired with an enabled Input File 2.
    const std::pair<FileOperation, bool> operations[] = {
        {FileOperation::Connect, true},          {FileOperation::Combine, true},
        {FileOperation::PickUpScenes, false},    {FileOperation::PickUpMolecules, false},
        {FileOperation::ToPositionFile, false},  {FileOperation::ConvertWidth, false},
    };
    for (const auto& [operation, enabled] : operations) {
        FileProcessModel page;
        // The text is set before the selection changes, to show that switching operations never
        // clears it.
        page.setText(Field::InputFile2, "kept.qz");
        // From the other end first, so that every row changes the selection.
        page.select(enabled ? FileOperation::ConvertWidth : FileOperation::Connect);
        page.select(operation);
        EXPECT_EQ(page.selected(), operation);
        EXPECT_EQ(page.input2Enabled(), enabled);
        EXPECT_EQ(page.text(Field::InputFile2), "kept.qz");
    }
}

TEST(FileProcessModel, InputFile1FillsTheEmptyFieldsWithItsFolder)
{
    struct Case {
        const char* name;
        std::vector<std::string> input1;  // the texts Input File 1 receives in turn
        std::string before;               // Input File 2's and Output File's text before
        FileOperation selected;
        // The text both Input File 2 and Output File must hold afterwards.
        std::string after;
    };
    // In the typed case, "C" has no folder part, so nothing is filled. "C:" fills both empty
    // fields with "C:". The later "C:\\" and "C:\\d" find the fields no longer empty and leave
    // them as they are.
    const Case cases[] = {
        {"a folder with its separator", {"C:\\data\\a.qz"}, "", FileOperation::Connect, "C:\\data\\"},
        {"a slash", {"/data/a.qz"}, "", FileOperation::Connect, "/data/"},
        {"a second name changes nothing", {"C:\\data\\a.qz", "D:\\other\\b.qz"}, "", FileOperation::Connect,
         "C:\\data\\"},
        {"typed: the first folder part is taken", {"C", "C:", "C:\\", "C:\\d"}, "", FileOperation::Connect, "C:"},
        {"a bare name leaves the fields empty", {"a.qz"}, "", FileOperation::Connect, ""},
        {"a field holding text keeps it", {"/data/a.qz"}, "x.qz", FileOperation::Connect, "x.qz"},
        {"also while Input File 2 is disabled", {"/data/a.qz"}, "", FileOperation::ConvertWidth, "/data/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileProcessModel page;
        page.select(c.selected);
        page.setText(Field::InputFile2, c.before);
        page.setText(Field::OutputFile, c.before);
        // Each text replaces the previous one, as successive edits of the field would.
        for (const std::string& text : c.input1)
            page.setText(Field::InputFile1, text);
        EXPECT_EQ(page.text(Field::InputFile1), c.input1.back());
        EXPECT_EQ(page.text(Field::InputFile2), c.after);
        EXPECT_EQ(page.text(Field::OutputFile), c.after);
        // paths() must report the same texts the fields show, Input File 2 included even while
        // disabled.
        EXPECT_EQ(page.paths().input1, c.input1.back());
        EXPECT_EQ(page.paths().input2, c.after);
        EXPECT_EQ(page.paths().output, c.after);
    }
}

TEST(FileProcessModel, TheOtherFieldsHaveNoRule)
{
    // The folder rule runs only from Input File 1, so these edits leave it empty.
    FileProcessModel page;
    page.setText(Field::InputFile2, "/in/2.qz");
    page.setText(Field::OutputFile, "/out/3.qz");
    EXPECT_EQ(page.text(Field::InputFile1), "");
}

TEST(FileProcessModel, TellsItsListenerOnlyOfRealChanges)
{
    FileProcessModel page;
    int shown = 0;
    page.setChangeListener([&] { ++shown; });
    page.setText(Field::InputFile1, "/data/a.qz");  // three fields, one call
    EXPECT_EQ(shown, 1);
    // Setting the same text again and reselecting the current operation must not notify.
    page.setText(Field::InputFile1, "/data/a.qz");
    page.select(FileOperation::Connect);
    EXPECT_EQ(shown, 1);
    page.select(FileOperation::Combine);
    page.setText(Field::OutputFile, "/out/b.qz");
    // Selecting Combine and changing Output File notify once each, giving 1 + 2.
    EXPECT_EQ(shown, 3);
}

} // namespace
} // namespace rv
