/*
 * These tests cover saving and loading the setup file for the make page. Lines split at CR LF, CR
 * or LF. Saving writes the layout lines, then each flag line only when it is on, then the three
 * bond lengths, all ending in CR LF. Loading matches keys ignoring letter case but values with it,
 * leaves any other or repeated line in the layout, gives unused items back to the non-header list,
 * and changes nothing when the file cannot be opened. Further tests cover which file a start uses,
 * from the last ".ini" argument or from a default place.
 */
#include "setup/SetupFile.h"

#include "common/Errors.h"
#include "common/PrintableText.h"
#include "make/MakePage.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rv {
namespace {

using Lines = std::vector<std::string>;

// The non-header lists in the tests below are built from this full item list.
Lines AllItems() { return Lines(HeaderItems.begin(), HeaderItems.end()); }

// Sets an environment variable for its lifetime and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv, since the text getenv returned may be
    // overwritten by the change. name_ keeps the caller's pointer, so name must outlive the
    // object; string literals are used here.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Copying is deleted, so each saved value is restored exactly once.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string BondLengths(const MakePage& page)
{
    // Joining the three fields with "|" lets one comparison cover all of them; "||" means all
    // three are empty.
    return page.text(MakeField::BondLength11) + "|" + page.text(MakeField::BondLength12) + "|"
        + page.text(MakeField::BondLength22);
}

TEST(SetupFile, LinesEndAtCrLfCrOrLf)
{
    struct Case {
        const char* text;
        Lines want;
    };
    // "a\n\r" gives "a" and "" because LF ends "a" and then CR ends an empty line. An empty text
    // gives no lines at all.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},  // the last line without a break
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
        {"\r\n", {""}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitSetupLines(c.text), c.want) << c.text;
}

class SetupFileTest : public testing::Test {
protected:
    // Each call overwrites the same s.ini.
    std::string write(const std::string& text)
    {
        test::WriteText(dir.file("s.ini"), text);
        return dir.file("s.ini");
    }

    test::TempDir dir;
    MakePage page;
};

TEST_F(SetupFileTest, SavesCrLfLinesWithFlagsOnlyWhenOn)
{
    page.layout().replaceLayout({"Num. of Mol. 1", "int", "Num. of Scenes", "Region Size", "Initial Time", "Time Step"});
    page.layout().setRegionCenter(true);
    // Region centre is on and the mask is off, so only the RegeonCenter flag line appears, with
    // that spelling. The bond lengths keep their defaults 2.000, 3.000 and 4.000 and are always
    // written.
    SaveSetup(dir.file("a.ini"), page);
    EXPECT_EQ(test::ReadText(dir.file("a.ini")),
              "Num. of Mol. 1\r\nint\r\nNum. of Scenes\r\nRegion Size\r\nInitial Time\r\nTime Step\r\n"
              "RegeonCenter(0,0,0)=true\r\nBondLength(1-1)=2.000\r\nBondLength(1-2)=3.000\r\nBondLength(2-2)=4.000\r\n");

    MakePage empty;
    empty.setChecked(MakeCheck::MaskFile, true);
    // An empty bond length is still written, as a key with nothing after "=".
    empty.setText(MakeField::BondLength12, "");
    SaveSetup(dir.file("b.ini"), empty);
    EXPECT_EQ(test::ReadText(dir.file("b.ini")),
              "MaskFile=true\r\nBondLength(1-1)=2.000\r\nBondLength(1-2)=\r\nBondLength(2-2)=4.000\r\n");
}

TEST_F(SetupFileTest, RoundTrip)
{
    page.layout().replaceLayout({"float", "Mol. Type", "float", "int", "Time Step", "float"});
    page.layout().setRegionCenter(true);
    page.setChecked(MakeCheck::MaskFile, true);
    page.setText(MakeField::BondLength11, "1.5");
    page.setText(MakeField::BondLength12, "");
    page.setText(MakeField::BondLength22, "x=y");
    SaveSetup(dir.file("a.ini"), page);

    MakePage loaded;
    LoadSetup(dir.file("a.ini"), loaded);
    EXPECT_EQ(loaded.layout().header(), page.layout().header());
    Lines nonHeader = page.layout().nonHeader();
    // Only the set of non-header items must survive, not their order, so both lists are sorted
    // first.
    std::ranges::sort(nonHeader);
    Lines loadedNonHeader = loaded.layout().nonHeader();
    std::ranges::sort(loadedNonHeader);
    EXPECT_EQ(loadedNonHeader, nonHeader);
    EXPECT_TRUE(loaded.layout().regionCenter());
    EXPECT_TRUE(loaded.checked(MakeCheck::MaskFile));
    EXPECT_TRUE(loaded.enabled(MakeControl::MaskFileEdit));
    // "x=y" comes back whole, since a value runs from the first "=" to the end of its line.
    EXPECT_EQ(BondLengths(loaded), "1.5||x=y");
}

TEST_F(SetupFileTest, Loads)
{
    struct Case {
        const char* what;
        const char* file;
        Lines layout;
        bool center, mask;
        const char* bondLengths;
    };
    // "True" and "TRUE" are taken as keys but do not set their flags. A key line that is repeated
    // is kept as layout text, and the first value wins. A bond length absent from the file leaves
    // its field empty.
    const Case cases[] = {
        {"layout lines only", "int\r\nTime Step", {"int", "Time Step"}, false, false, "||"},
        {"values compare letter case", "RegeonCenter(0,0,0)=True\nMaskFile=TRUE\n", {}, false, false, "||"},
        {"keys are found letter case ignored",
         "regeoncenter(0,0,0)=true\rMASKFILE=true\rbondlength(2-2)=7", {}, true, true, "||7"},
        {"a value holding =", "BondLength(1-1)=a=b\r\n", {}, false, false, "a=b||"},
        {"a second key line stays in the layout",
         "MaskFile=true\r\nMaskFile=\r\nBondLength(1-2)=1\r\nBondLength(1-2)=2\r\n",
         {"MaskFile=", "BondLength(1-2)=2"}, false, true, "|1|"},
        {"lines that are no items stay", "x\r\n\r\nfloat\r\nfloat\r\nfloat\r\n", {"x", "", "float", "float", "float"},
         false, false, "||"},
        {"an empty file", "", {}, false, false, "||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePage loaded;
        LoadSetup(write(c.file), loaded);
        EXPECT_EQ(loaded.layout().header(), c.layout);
        // Layout entries are removed from the full list, except those IsPermanentItem accepts.
        // Those stay in the non-header list however often the layout uses them.
        Lines nonHeader = AllItems();
        for (const std::string& entry : c.layout)
            if (!IsPermanentItem(entry))
                std::erase(nonHeader, entry);
        EXPECT_EQ(loaded.layout().nonHeader(), nonHeader);
        EXPECT_EQ(loaded.layout().regionCenter(), c.center);
        EXPECT_EQ(loaded.checked(MakeCheck::MaskFile), c.mask);
        EXPECT_EQ(BondLengths(loaded), c.bondLengths);
    }
}

TEST_F(SetupFileTest, AnItemAlreadyInTheLayoutIsHeldOnce)
{
    page.layout().replaceLayout({"Mol. Type", "Region Size"});
    LoadSetup(write("Mol. Type\r\nint\r\n"), page);
    EXPECT_EQ(page.layout().header(), (Lines{"Mol. Type", "int"}));
    Lines want = AllItems();
    std::erase(want, "Mol. Type");
    std::erase(want, "Region Size");
    // Region Size leaves the layout, so it is appended after the remaining items. Mol. Type, which
    // the new layout uses, is held only there.
    want.push_back("Region Size");  // given back to the end
    EXPECT_EQ(page.layout().nonHeader(), want);
}

TEST_F(SetupFileTest, LoadingReadsTheHeadWithTheNewLayout)
{
    test::WriteText(dir.file("run.dat"), "12 3.5\n");
    page.setText(MakeField::PosFile, dir.file("run.dat"));
    EXPECT_EQ(page.text(MakeField::NScene), "0");
    // After loading, the head "12 3.5" of the position file is read as Num. of Scenes and Region
    // Size. With the region centred, Vlz1 becomes -3.5 / 2 = -1.750.
    LoadSetup(write("Num. of Scenes\r\nRegion Size\r\nRegeonCenter(0,0,0)=true\r\n"), page);
    EXPECT_EQ(page.text(MakeField::NScene), "12");
    EXPECT_EQ(page.text(MakeField::Vlz1), "-1.750");
}

TEST_F(SetupFileTest, AMissingFileChangesNothing)
{
    page.layout().replaceLayout({"Mol. Type", "int"});
    page.setChecked(MakeCheck::MaskFile, true);
    const std::string missing = dir.file("missing.ini");
    try {
        LoadSetup(missing, page);
        FAIL() << "no error";
    } catch (const FileError& e) {
        // The message must contain the missing path.
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    EXPECT_EQ(page.layout().header(), (Lines{"Mol. Type", "int"}));
    EXPECT_TRUE(page.checked(MakeCheck::MaskFile));
    // The defaults are still in place, showing that the failed load cleared nothing.
    EXPECT_EQ(BondLengths(page), "2.000|3.000|4.000");
    // dir.file("") names the temporary folder itself, which cannot be read as a file.
    EXPECT_THROW(LoadSetup(dir.file(""), page), FileError);  // a folder
}

TEST_F(SetupFileTest, ASaveThatFailsNamesTheFileAndTheReason)
{
    struct Case {
        std::string path, reason;
    };
    // The expected reasons are the system's texts for a missing folder and for a path that is a
    // folder.
    for (const Case& c : {Case{dir.file("no/such/folder/a.ini"), "No such file or directory"},
                          Case{dir.file(""), "Is a directory"}}) {
        try {
            SaveSetup(c.path, page);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create the file " + QuotedPath(c.path) + ": " + c.reason + ".");
        }
    }
}

TEST(SetupFile, StartupChoice)
{
    test::TempDir dir;
    const std::string program = dir.file("bin/revedudod");
    // The program's folder exists but holds no revedudod.ini. The default is therefore the one
    // under XDG_CONFIG_HOME, which points into the temporary folder.
    std::filesystem::create_directories(dir.file("bin"));
    ScopedEnv config("XDG_CONFIG_HOME", dir.file("config").c_str());
    const std::string mine = dir.file("config/revedudod/revedudod.ini");
    struct Case {
        Lines arguments;
        std::string want;
        bool named;
    };
    // Only an argument ending in lower-case ".ini" counts. "named" tells whether an argument chose
    // the file or the default did.
    const Case cases[] = {
        {{}, mine, false},
        {{"b.ini", "a.dat"}, "b.ini", true},
        {{"b.ini", "a.dat", "/x/c.ini"}, "/x/c.ini", true},  // the last one wins
        {{"S.INI"}, mine, false},                             // letter case counts
        {{"x.ini.dat", "dir.ini/file"}, mine, false},
    };
    for (const Case& c : cases) {
        const StartupSetup got = StartupSetupFile(program, c.arguments);
        EXPECT_EQ(got.path, c.want);
        EXPECT_EQ(got.named, c.named);
    }
}

// A portable copy keeps its file beside the program; otherwise the file is
// the user's, in $XDG_CONFIG_HOME or ~/.config.
TEST(SetupFile, DefaultPlace)
{
    test::TempDir dir;
    const std::string program = dir.file("revedudod");
    // HOME is set to the temporary folder, so the ~/.config fallback has a known path.
    ScopedEnv home("HOME", dir.file("home").c_str());
    {
        ScopedEnv config("XDG_CONFIG_HOME", dir.file("config").c_str());
        EXPECT_EQ(DefaultSetupPath(program), dir.file("config/revedudod/revedudod.ini"));
    }
    // An empty or relative XDG_CONFIG_HOME is not used, and the path falls back to HOME/.config.
    for (const char* unusable : {"", "relative/config"}) {
        ScopedEnv config("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(DefaultSetupPath(program), dir.file("home/.config/revedudod/revedudod.ini")) << unusable;
    }
    // Once revedudod.ini exists beside the program, it is chosen over the user's configuration
    // folder.
    test::WriteText(dir.file("revedudod.ini"), "");
    EXPECT_EQ(DefaultSetupPath(program), dir.file("revedudod.ini"));
}

} // namespace
} // namespace rv
