/*
 * Exercises the page model behind the make form only through its public calls: texts go in through
 * setText, setChecked, setSizeCell and the layout, and come back as field texts, enabled states,
 * size-grid cells, a head preview and a MakeInputs snapshot. Each setText runs that field's rule
 * only when the text actually changes. A rule rederives dependent state, such as NMol, the size
 * rows and the bond controls, step by step, so a parse failure partway leaves the steps already
 * done in place. Setting PosFile derives the mask and QZ names and reads the file's head through
 * the layout after resetting the head fields. FixedText's rounding is checked on its own.
 */
#include "make/MakePage.h"

#include "common/Errors.h"
#include "make/FixedNotation.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rv {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

// Every data row of the size window, empty ones included.
Rows Grid(const MakePage& page)
{
    // Rows are numbered from 1 up to sizeRowCount, so a page whose count is 0 yields an empty list
    // here even though its grid keeps a title row.
    Rows rows;
    for (int r = 1; r <= page.sizeRowCount(); ++r)
        rows.emplace_back(page.sizeCell(r, SizeColumn::AtomNumber), page.sizeCell(r, SizeColumn::Size));
    return rows;
}

// Brings the expected first rows up to the page's row count: with 2 given rows and a count of 120,
// the result holds the 2 rows and then 118 empty pairs, which matches the empty rows of the grid.
Rows Padded(Rows rows, std::size_t count)
{
    // resize pads with empty string pairs, and it would also truncate if more rows were given than
    // the count.
    rows.resize(count);
    return rows;
}

TEST(FixedText, FifteenSignificantDigitsAndTheStatedDecimals)
{
    struct Case {
        double value;
        int decimals;
        const char* want;
    };
    const Case cases[] = {
        {30, 3, "30.000"},
        {-7.5, 3, "-7.500"},
        {0.002, 3, "0.002"},
        {5.5, 2, "5.50"},
        {0.0005000000000000001, 3, "0.001"},
        {123456789012.3456, 3, "123456789012.346"},
        {1234567890123.4567, 3, "1234567890123.460"},  // the 15th digit rounds
        {12345678901234567.0, 3, "12345678901234600.000"},
        {0, 3, "0.000"},
        {-0.0, 3, "0.000"},      // half of a region of size 0, centred
        {-0.0001, 3, "0.000"},   // no "-0.000"
        {-0.0001, 0, "0"},
        {7, 0, "7"},
    };
    // The streamed value names the failing case, because the cases carry no trace of their own.
    for (const Case& c : cases)
        EXPECT_EQ(FixedText(c.value, c.decimals), c.want) << c.value;
}

// A fresh page already holds nine empty size rows and an empty preview, and every control that
// depends on a position file or on a bond count starts disabled.
TEST(MakePage, StartsWithTheDefaults)
{
    MakePage page;
    EXPECT_EQ(page.text(MakeField::MolType), "0");
    EXPECT_EQ(page.text(MakeField::Vlz2), "0.000");
    EXPECT_EQ(page.text(MakeField::Time0), "0.00");
    EXPECT_EQ(page.text(MakeField::BondLength12), "3.000");
    EXPECT_EQ(page.text(MakeField::QZFile), "");
    EXPECT_TRUE(page.checked(MakeCheck::QZ32));
    EXPECT_FALSE(page.checked(MakeCheck::MaskFile));
    for (MakeControl c : {MakeControl::MakeQZButton, MakeControl::EditSizeButton, MakeControl::ColorEdit,
                          MakeControl::BondLength11Edit, MakeControl::CalcBondCheckBox, MakeControl::MaskFileButton})
        EXPECT_FALSE(page.enabled(c));
    EXPECT_EQ(Grid(page), Rows(9));
    EXPECT_TRUE(page.headPreview().empty());
}

// With MolType 0 the grid has one row per molecule, NMol in all. Its first rows give the atom
// ranges of the two groups, with sizes 1.0 and 2.0, and each range is built from NMol1's text as
// typed. For example, "007" and "3" give "1-007" and then "8-10". A positive MolType gives one row
// per atom type instead. A negative MolType gives no data rows. NMol is always NMol1 plus NMol2,
// whatever the MolType.
TEST(MakePage, DefaultSizeRows)
{
    struct Case {
        const char *molType, *nMol1, *nMol2;
        int rowCount;
        Rows rows;  // the first rows; the others are empty
        const char* nMol;
    };
    const Case cases[] = {
        {"0", "100", "20", 120, {{"1-100", "1.0"}, {"101-120", "2.0"}}, "120"},
        {"0", "5", "0", 5, {{"1-5", "1.0"}}, "5"},
        {"0", "0", "5", 5, {{"1-5", "2.0"}}, "5"},
        {"0", "0", "0", 0, {}, "0"},
        {"0", "007", "3", 10, {{"1-007", "1.0"}, {"8-10", "2.0"}}, "10"},  // the text as typed
        {"1", "100", "20", 1, {{"1", "1.0"}}, "120"},
        {"2", "100", "20", 2, {{"1", "1.2"}, {"2", "0.6"}}, "120"},
        {"3", "100", "20", 3, {{"1", "1.2"}, {"2,3", "0.6"}}, "120"},
        {"5", "100", "20", 5, {{"1-5", "1.0"}}, "120"},
        {"-2", "100", "20", 0, {}, "120"},  // the title row stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.molType << " " << c.nMol1 << " " << c.nMol2);
        MakePage page;
        // The rule runs only on a changed text, and the default MolType is "0". Going through "4"
        // first makes the next set a real change even for "0".
        page.setText(MakeField::MolType, "4");  // so that every MolType below is a change
        page.setText(MakeField::MolType, c.molType);
        page.setText(MakeField::NMol1, c.nMol1);
        page.setText(MakeField::NMol2, c.nMol2);
        EXPECT_EQ(page.text(MakeField::NMol), c.nMol);
        EXPECT_EQ(page.sizeRowCount(), c.rowCount);
        EXPECT_EQ(Grid(page), Padded(c.rows, c.rowCount));
    }
}

// Each enabled state is decided by comparing a field's text with "0", not by parsing it. So "" and
// "00" both count as non-zero. The colour follows NMol2. The 1-1 length needs NMol1 and NBond, the
// 2-2 length needs NMol2 and NBond, the 1-2 length needs all three, and the calc-bond box needs
// NBond and at least one group.
TEST(MakePage, EnabledStates)
{
    struct Case {
        const char *nMol1, *nMol2, *nBond;
        bool color, bond11, bond12, bond22, calcBond;
    };
    const Case cases[] = {
        {"5", "5", "0", true, false, false, false, false},
        {"5", "5", "", true, true, true, true, true},  // empty is not "0"
        {"5", "5", "00", true, true, true, true, true},
        {"5", "0", "12", false, true, false, false, true},
        {"0", "5", "12", true, false, false, true, true},
        {"5", "00", "12", true, true, false, false, true},  // "00" is not "0"
        {"0", "0", "12", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nMol1 << " " << c.nMol2 << " " << c.nBond);
        MakePage page;
        page.setText(MakeField::NMol1, c.nMol1);
        page.setText(MakeField::NMol2, c.nMol2);
        page.setText(MakeField::NBond, c.nBond);
        EXPECT_EQ(page.enabled(MakeControl::ColorEdit), c.color);
        EXPECT_EQ(page.enabled(MakeControl::BondLength11Edit), c.bond11);
        EXPECT_EQ(page.enabled(MakeControl::BondLength12Edit), c.bond12);
        EXPECT_EQ(page.enabled(MakeControl::BondLength22Edit), c.bond22);
        EXPECT_EQ(page.enabled(MakeControl::CalcBondCheckBox), c.calcBond);
    }
}

// A failed conversion propagates as ConversionError after the field's text has been stored.
// Derived state is left exactly as the steps before the failure left it.
TEST(MakePage, ABadCountStopsTheRuleWhereItIsMet)
{
    MakePage page;
    page.setText(MakeField::NMol1, "100");
    page.setText(MakeField::NMol2, "20");
    page.setText(MakeField::NBond, "12");

    // Emptying NMol1: nothing of the rule runs.
    EXPECT_THROW(
        {
            try {
                page.setText(MakeField::NMol1, "");
            } catch (const ConversionError& e) {
                EXPECT_STREQ(e.what(), "'' is not a valid integer value");
                // Rethrown so that the outer EXPECT_THROW sees the type after the message has been
                // checked.
                throw;
            }
        },
        ConversionError);
    // The bad text itself stays in the field, while NMol, the grid and the bond controls keep
    // their values from 100 and 20.
    EXPECT_EQ(page.text(MakeField::NMol1), "");
    EXPECT_EQ(page.text(MakeField::NMol), "120");
    EXPECT_EQ(page.sizeRowCount(), 120);
    EXPECT_EQ(page.sizeCell(1, SizeColumn::AtomNumber), "1-100");
    EXPECT_TRUE(page.enabled(MakeControl::BondLength12Edit));

    // A bad NMol2 met by NBondEditChange: the (1-1) state is already set.
    page.setText(MakeField::NMol1, "5");
    EXPECT_THROW(page.setText(MakeField::NMol2, "x"), ConversionError);
    // This set succeeds although NMol2 is "x", and it switches every bond control off, which gives
    // the next step a known starting state.
    page.setText(MakeField::NBond, "0");
    // With NBond "6", the rule enables the 1-1 length from NMol1 "5" and then fails on NMol2 "x".
    // The 1-2 length and the calc-bond box therefore stay off from the previous step.
    EXPECT_THROW(page.setText(MakeField::NBond, "6"), ConversionError);
    EXPECT_TRUE(page.enabled(MakeControl::BondLength11Edit));
    EXPECT_FALSE(page.enabled(MakeControl::BondLength12Edit));
    EXPECT_FALSE(page.enabled(MakeControl::CalcBondCheckBox));

    // MolType 0 meets the bad count after the grid was resized and emptied.
    page.setText(MakeField::MolType, "2");
    // NMol still reads 25, from NMol1 5 plus the earlier NMol2 20, so the grid is resized to 25
    // and cleared before the bad NMol2 stops the range filling.
    EXPECT_THROW(page.setText(MakeField::MolType, "0"), ConversionError);
    EXPECT_EQ(Grid(page), Rows(25));  // NMol 25 from 5 + 20
}

// The change listener counts rule runs. Re-setting NMol1 to "4" and MolType to its default "0"
// change no text, so neither runs a rule nor clears the hand-edited cell.
TEST(MakePage, ARuleRunsOnlyWhenTheTextChanges)
{
    MakePage page;
    int calls = 0;
    page.setChangeListener([&calls] { ++calls; });
    page.setText(MakeField::NMol1, "4");
    EXPECT_EQ(calls, 1);
    page.setSizeCell(2, SizeColumn::Size, "3.5");
    page.setText(MakeField::NMol1, "4");
    page.setText(MakeField::MolType, "0");
    EXPECT_EQ(page.sizeCell(2, SizeColumn::Size), "3.5");  // the user's cell survives
    EXPECT_EQ(calls, 2);
    page.setText(MakeField::MolType, "1");
    EXPECT_EQ(Grid(page), (Rows{{"1", "1.0"}}));
    EXPECT_THROW(page.setText(MakeField::MolType, "one"), ConversionError);
    // The listener fires even when the rule throws, which makes four calls: NMol1, MolType "1",
    // and the failed "one".
    EXPECT_EQ(calls, 4);  // told also when the call failed
    // After MolType "1" left a single row, writing row 2 is out of range.
    EXPECT_THROW(page.setSizeCell(2, SizeColumn::Size, "1"), std::out_of_range);
}

// The check box only toggles whether the mask name and its button can be used. The name itself is
// kept when the box is cleared.
TEST(MakePage, MaskFileBoxEnablesTheFieldAndButton)
{
    MakePage page;
    page.setText(MakeField::MaskFile, "m.dat");
    page.setChecked(MakeCheck::MaskFile, true);
    EXPECT_TRUE(page.enabled(MakeControl::MaskFileEdit));
    EXPECT_TRUE(page.enabled(MakeControl::MaskFileButton));
    page.setChecked(MakeCheck::MaskFile, false);
    EXPECT_FALSE(page.enabled(MakeControl::MaskFileEdit));
    EXPECT_FALSE(page.enabled(MakeControl::MaskFileButton));
    EXPECT_EQ(page.text(MakeField::MaskFile), "m.dat");
}

// A position file in a temporary folder, read through the page.
class MakePageHead : public testing::Test {
protected:
    // Setting PosFile after the file is written makes the page derive the other names and read the
    // head immediately.
    void choose(const std::string& name, const std::string& text)
    {
        test::WriteText(dir.file(name), text);
        page.setText(MakeField::PosFile, dir.file(name));
    }
    // Must be called before choose, because the head is read with whatever layout is current when
    // PosFile changes.
    void useLayout(const Lines& layout) { page.layout().replaceLayout(layout); }

    test::TempDir dir;
    MakePage page;
};

// The layout items take the head's numbers in order across spaces, tabs, CR LF and line ends, and
// any numbers beyond the layout are ignored. A region size of 30 sets all three axes to 0..30, or
// to -15..15 when the region is centred. NBond comes out as 360 for 100 and 20 molecules.
TEST(MakePageHeadCases, ReadsTheCountsBoundsAndTimes)
{
    struct Case {
        bool center;
        const char* file;
        const char *min, *max;
    };
    const Case cases[] = {
        {false, "100\n20\n50\n30.0\n0.002\n1 2 3\n", "0.000", "30.000"},
        {true, "100 20 50 30.0 0.002 1 2 3", "-15.000", "15.000"},
        {false, "  100 20\r\n\t50\r\n30.0 0.002", "0.000", "30.000"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MakePage page;
        page.layout().replaceLayout({"Num. of Mol. 1", "Num. of Mol. 2", "Num. of Scenes", "Region Size", "Time Step"});
        page.layout().setRegionCenter(c.center);
        test::WriteText(dir.file("run.dat"), c.file);
        page.setText(MakeField::PosFile, dir.file("run.dat"));
        EXPECT_EQ(page.text(MakeField::NMol1), "100");
        EXPECT_EQ(page.text(MakeField::NMol2), "20");
        EXPECT_EQ(page.text(MakeField::NMol), "120");
        EXPECT_EQ(page.text(MakeField::NScene), "50");
        EXPECT_EQ(page.text(MakeField::Dt), "0.002");
        EXPECT_EQ(page.text(MakeField::NBond), "360");
        // Time0 is reset to three decimals, unlike the "0.00" of a fresh page, even though no
        // layout item names it.
        EXPECT_EQ(page.text(MakeField::Time0), "0.000");  // reset, not read
        for (MakeField f : {MakeField::Vlx1, MakeField::Vly1, MakeField::Vlz1})
            EXPECT_EQ(page.text(f), c.min);
        for (MakeField f : {MakeField::Vlx2, MakeField::Vly2, MakeField::Vlz2})
            EXPECT_EQ(page.text(f), c.max);
        EXPECT_EQ(page.sizeRowCount(), 120);
        EXPECT_TRUE(page.enabled(MakeControl::MakeQZButton));
        EXPECT_TRUE(page.enabled(MakeControl::EditSizeButton));
        EXPECT_TRUE(page.enabled(MakeControl::ColorEdit));
        EXPECT_TRUE(page.enabled(MakeControl::BondLength12Edit));
    }
}

// Every head read first resets all head-derived fields to a fresh page's values, apart from the
// three file names, and then fills only what the layout names. "int" and "float" take a number and
// store nothing. Texts that are not layout items take no number, so "9" still reaches NScene. A
// head that ends early keeps what it filled, with NMol and NBond rederived, and a bad first value
// leaves everything reset.
TEST(MakePageHeadCases, ResetsAndFillsOnlyTheFieldsTheLayoutNames)
{
    struct Case {
        const char* what;
        Lines layout;
        const char* file;
        std::vector<std::pair<MakeField, const char*>> want;
    };
    const Case cases[] = {
        {"skipped numbers", {"int", "float", "Num. of Scenes"}, "7 0.5 100", {{MakeField::NScene, "100"}}},
        {"empty layout", {}, "7 0.5 100", {}},
        {"second group only", {"Num. of Mol. 1", "Num. of Mol. 2"}, "0 12",
         {{MakeField::NMol2, "12"}, {MakeField::NMol, "12"}}},  // NBond stays "0"
        {"single axes", {"Region Size x", "Region Size z", "Initial Time"}, "10 4 5.5",
         {{MakeField::Vlx2, "10.000"}, {MakeField::Vlz2, "4.000"}, {MakeField::Time0, "5.50"}}},
        {"a head that ends early", {"Mol. Type", "Num. of Mol. 1", "Num. of Scenes"}, "3 8",
         {{MakeField::MolType, "3"}, {MakeField::NMol1, "8"}, {MakeField::NMol, "8"}, {MakeField::NBond, "24"}}},
        {"a real where an integer is named", {"Num. of Scenes", "Num. of Mol. 1", "Time Step"}, "30.0 5 0.5", {}},
        {"a word in the head", {"Time Step", "Num. of Scenes"}, "abc 5", {}},
        {"texts that are no items", {"x", "Num. of Scenes", "RegeonCenter(0,0,0)=true"}, "9", {{MakeField::NScene, "9"}}},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePage page;
        // Values from before that a re-read must reset.
        page.setText(MakeField::NBond, "77");
        page.setText(MakeField::Vly1, "9");
        page.setText(MakeField::Time0, "1.25");
        page.layout().replaceLayout(c.layout);
        test::WriteText(dir.file("head.dat"), c.file);
        page.setText(MakeField::PosFile, dir.file("head.dat"));

        MakePage reset;
        // Fields are walked by index, so every field up to MakeFieldCount is compared, including
        // ones the case never mentions.
        for (int i = 0; i < MakeFieldCount; ++i) {
            const auto f = static_cast<MakeField>(i);
            // The file names are excluded because PosFile was set on purpose and the other two are
            // derived from it.
            if (f == MakeField::PosFile || f == MakeField::MaskFile || f == MakeField::QZFile)
                continue;
            // A reset Time0 reads "0.000", not the fresh page's "0.00".
            std::string want = f == MakeField::Time0 ? "0.000" : reset.text(f);
            for (const auto& [field, text] : c.want)
                if (field == f)
                    want = text;
            EXPECT_EQ(page.text(f), want) << "field " << i;
        }
        // The QZ button is enabled once the file opens, even when the head's values do not fit the
        // layout.
        EXPECT_TRUE(page.enabled(MakeControl::MakeQZButton));
    }
}

// Changing the layout or the centre flag reads the head again. Dropping the non-header item 0,
// "int", in front of "Region Size" makes 30 be skipped and 4 become the size. Centring then turns
// 0..4 into -2..2.
TEST_F(MakePageHead, LayoutAndRegionCenterChangesReadTheHeadAgain)
{
    choose("run.dat", "30 4");
    EXPECT_EQ(page.text(MakeField::Vlx2), "0.000");
    page.layout().replaceLayout({"Region Size"});  // a load re-reads by itself at its end
    page.layout().select(LayoutList::NonHeader, 0);  // "int" in front
    page.layout().drop(LayoutList::NonHeader, LayoutList::Header, 0);
    EXPECT_EQ(page.text(MakeField::Vlx2), "4.000");
    page.layout().setRegionCenter(true);
    EXPECT_EQ(page.text(MakeField::Vly1), "-2.000");
    EXPECT_EQ(page.text(MakeField::Vly2), "2.000");
    page.layout().setRegionCenter(false);
    EXPECT_EQ(page.text(MakeField::Vly1), "0.000");
    EXPECT_EQ(page.text(MakeField::Vly2), "4.000");
}

// The preview always has PreviewLines entries, padded with empty strings. Each line loses its CR
// and is cut to 255 characters. Even an empty file leaves the QZ button enabled.
TEST_F(MakePageHead, PreviewShowsTwentyLines)
{
    useLayout({"Num. of Mol. 1", "Num. of Mol. 2"});
    const std::string longLine = "100" + std::string(297, ' ');
    struct Case {
        const char* what;
        std::string file;
        Lines preview;  // the first lines; the others are empty
    };
    const Case cases[] = {
        {"three lines", "100\r\n20\r\n x y\r\n", {"100", "20", " x y"}},
        {"a line of 300 characters", longLine + "\n20\n", {longLine.substr(0, 255)}},
        {"an empty file", "", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        choose("preview" + std::to_string(++n) + ".dat", c.file);
        Lines want = c.preview;
        want.resize(MakePage::PreviewLines);
        EXPECT_EQ(page.headPreview(), want);
        EXPECT_TRUE(page.enabled(MakeControl::MakeQZButton));
    }
    // The long first line did not keep the head from being read.
    choose("long.dat", longLine + "\n20\n");
    EXPECT_EQ(page.text(MakeField::NMol1), "100");
    EXPECT_EQ(page.text(MakeField::NMol2), "20");
}

// The mask and QZ names are derived from the path even when the file is missing: the folder plus
// mask.dat, and the stem plus .qz. The preview is cleared and both buttons are disabled, but the
// head fields, here NMol1 6 and NBond 18, keep their last values.
TEST_F(MakePageHead, AFileThatCannotBeOpened)
{
    useLayout({"Num. of Mol. 1"});
    choose("good.dat", "6");
    page.setText(MakeField::PosFile, dir.file("sub/missing.dat"));
    EXPECT_EQ(page.text(MakeField::MaskFile), dir.file("sub/") + "mask.dat");
    EXPECT_EQ(page.text(MakeField::QZFile), dir.file("sub/missing.qz"));
    EXPECT_TRUE(page.headPreview().empty());
    EXPECT_FALSE(page.enabled(MakeControl::MakeQZButton));
    EXPECT_FALSE(page.enabled(MakeControl::EditSizeButton));
    EXPECT_EQ(page.text(MakeField::NMol1), "6");  // the head fields stay
    EXPECT_EQ(page.text(MakeField::NBond), "18");

    // An emptied name derives nothing and opens nothing.
    choose("good.dat", "6");
    // An empty name leaves the QZ name derived from good.dat in place and disables the button.
    page.setText(MakeField::PosFile, "");
    EXPECT_EQ(page.text(MakeField::QZFile), dir.file("good.qz"));
    EXPECT_FALSE(page.enabled(MakeControl::MakeQZButton));

    // A folder is no position file either.
    page.setText(MakeField::PosFile, dir.file(""));
    EXPECT_FALSE(page.enabled(MakeControl::MakeQZButton));
}

// Setting the same text runs no rule, so the rewritten file is not read. Calling PosFileEditChange
// directly runs the rule and reads 8.
TEST_F(MakePageHead, TheSameNameAgainReadsNothing)
{
    useLayout({"Num. of Scenes"});
    choose("run.dat", "5");
    test::WriteText(dir.file("run.dat"), "8");
    page.setText(MakeField::PosFile, dir.file("run.dat"));
    EXPECT_EQ(page.text(MakeField::NScene), "5");
    page.PosFileEditChange();
    EXPECT_EQ(page.text(MakeField::NScene), "8");
}

// choosePosFile rederives the names even for an unchanged path, overwriting a hand-typed QZ name,
// but it does not read the head again.
TEST_F(MakePageHead, ChoosingTheSameFileAgainDerivesTheNamesAgain)
{
    useLayout({"Num. of Scenes"});
    choose("run.dat", "5");
    page.setText(MakeField::QZFile, "other.qz");
    test::WriteText(dir.file("run.dat"), "8");
    page.choosePosFile(dir.file("run.dat"));
    EXPECT_EQ(page.text(MakeField::QZFile), dir.file("run.qz"));
    EXPECT_EQ(page.text(MakeField::NScene), "5");  // the head is not read again
}

// inputs() copies the page's current texts and states. For example, the QZ32 box maps to qz32, the
// calc-bond box maps to bondOnce, and the mask box maps to useMask. The size rows are copied as
// cells, including the hand-edited third row. A head of "0 2 1" gives NMol 3 and NBond 9.
TEST_F(MakePageHead, InputsTakeThePageAsItStands)
{
    useLayout({"Mol. Type", "Num. of Mol. 1", "Num. of Mol. 2"});
    choose("run.dat", "0 2 1");
    page.setText(MakeField::Color, "7");
    page.setChecked(MakeCheck::QZ32, false);
    page.setChecked(MakeCheck::CalcBond, true);
    page.setSizeCell(3, SizeColumn::AtomNumber, "3");
    const MakeInputs in = page.inputs();
    EXPECT_EQ(in.posFile, dir.file("run.dat"));
    EXPECT_EQ(in.qzFile, dir.file("run.qz"));
    EXPECT_EQ(in.maskFile, dir.file("mask.dat"));
    EXPECT_FALSE(in.qz32);
    EXPECT_TRUE(in.bondOnce);
    EXPECT_FALSE(in.useMask);
    EXPECT_EQ(in.layout, (Lines{"Mol. Type", "Num. of Mol. 1", "Num. of Mol. 2"}));
    EXPECT_EQ(in.nMol, "3");
    EXPECT_EQ(in.nBond, "9");
    EXPECT_EQ(in.color, "7");
    EXPECT_TRUE(in.colorEnabled);
    EXPECT_EQ(in.time0, "0.000");
    EXPECT_EQ(in.bondLength22, "4.000");
    ASSERT_EQ(in.sizeRows.size(), 3u);
    EXPECT_EQ(in.sizeRows[0].atoms, "1-2");
    EXPECT_EQ(in.sizeRows[1].size, "2.0");
    EXPECT_EQ(in.sizeRows[2].atoms, "3");
}

} // namespace
} // namespace rv
