// Where files from outside go: one file dropped on a page by its point
// (fields without their edges), several in the shell's order, long names
// cut, the header layout window's drops, and the command line. The files
// named here do not exist, so the position file's rule reads no head.
#include "app/core/FileRouting.h"
#include "make/MakePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rv {
namespace {

using Field = FileProcessField;

// The places of the pages' fields in the main window.
const FieldPlace MaskFilePlace{90, 350, 350, 23};
// Places are left, top, width and height in main-window coordinates, as the edge test below shows.
const FieldPlace QZFilePlace{90, 380, 350, 23};
// Input File 2's place comes first and Output File's second; a point in neither goes to Input File
// 1.
const FileProcessPlaces FileProcessFields{{88, 250, 350, 23}, {88, 300, 350, 23}};

// The order In 1, In 2, Out matches the numeric order of FileProcessField, which the point test
// uses as an index.
std::vector<std::string> Texts(const FileProcessModel& page)
{
    return {page.text(Field::InputFile1), page.text(Field::InputFile2), page.text(Field::OutputFile)};
}

// The order is position file, mask file, then QZ file.
std::vector<std::string> Texts(const MakePage& page)
{
    return {page.text(MakeField::PosFile), page.text(MakeField::MaskFile), page.text(MakeField::QZFile)};
}

// Records the setup files loaded, each with the position file at that moment.
struct SetupLoads {
    // Keeps a reference, so the watched page must outlive the loader it hands out.
    explicit SetupLoads(const MakePage& watched) : page(watched) {}
    SetupLoader loader()
    {
        // Each entry records the position file's text at the moment of loading. This shows whether
        // a setup file was loaded before or after the position file was set.
        return [this](const std::string& path) { loaded.push_back(path + " before " + page.text(MakeField::PosFile)); };
    }
    const MakePage& page;
    std::vector<std::string> loaded;
};

// For left 88, top 250, width 350 and height 23, x = 88 and 438 and y = 250 and 273 all lie on an
// edge and are outside.
TEST(FileRouting, InsideAFieldExcludesAllFourEdges)
{
    const FieldPlace place{88, 250, 350, 23};
    // The first three points lie just inside, and the last four each touch one edge.
    const std::pair<PagePoint, bool> points[] = {
        {{89, 251}, true},  {{437, 272}, true},  {{200, 260}, true}, {{88, 260}, false},
        {{200, 250}, false}, {{438, 260}, false}, {{200, 273}, false},
    };
    for (const auto& [point, inside] : points)
        EXPECT_EQ(InsideField(place, point), inside) << point.x << ", " << point.y;
}

// The limit counts characters, not bytes. "/d/" plus 256 characters makes 259, so one more
// character is dropped.
TEST(FileRouting, DroppedNamesAreCutTo259Characters)
{
    const std::string folder = "/d/";
    const std::string e = "\xc3\xa9";  // one character, two bytes
    std::string accented;
    for (int i = 0; i < 297; ++i)
        accented += e;
    std::string kept;
    for (int i = 0; i < 256; ++i)
        kept += e;
    EXPECT_EQ(CutDroppedName(folder + std::string(256, 'a')), folder + std::string(256, 'a'));
    EXPECT_EQ(CutDroppedName(folder + std::string(256, 'a') + "b"), folder + std::string(256, 'a'));
    // The 297 two-byte characters are cut to 256 characters, or 512 bytes, never splitting a
    // character.
    EXPECT_EQ(CutDroppedName(folder + accented), folder + kept);

    FileProcessModel page;
    // The point (5, 5) lies in neither field, so the single cut name goes to Input File 1.
    DropOnFileProcessPage(page, {folder + std::string(300, 'a')}, {5, 5}, FileProcessFields);
    EXPECT_EQ(page.text(Field::InputFile1), folder + std::string(256, 'a'));
    // Three names fill the fields in order, and the third, landing in Output File, is cut as well.
    DropOnFileProcessPage(page, {"/a.qz", "/b.qz", folder + accented}, {5, 5}, FileProcessFields);
    EXPECT_EQ(page.text(Field::OutputFile), folder + kept);
}

TEST(FileRouting, OneFileOnTheFileProcessingPageGoesByThePoint)
{
    struct Case {
        PagePoint point;
        FileOperation selected;
        Field field;
    };
    // The points (88, 260) and (300, 323) sit on the left edge of Input File 2 and the bottom edge
    // of Output File. Being on an edge, both fall through to Input File 1.
    const Case cases[] = {
        {{200, 210}, FileOperation::Connect, Field::InputFile1},
        {{89, 251}, FileOperation::Connect, Field::InputFile2},
        {{88, 260}, FileOperation::Connect, Field::InputFile1},       // Input File 2's left edge
        {{200, 260}, FileOperation::ConvertWidth, Field::InputFile2},  // while disabled
        {{300, 310}, FileOperation::Connect, Field::OutputFile},
        {{300, 323}, FileOperation::Connect, Field::InputFile1},      // Output File's bottom edge
        {{200, 80}, FileOperation::PickUpMolecules, Field::InputFile1},
    };
    for (const Case& c : cases) {
        FileProcessModel page;
        page.select(c.selected);
        const std::vector<std::string> before{"/in/1.qz", "/in/2.qz", "/out/3.qz"};
        page.setText(Field::InputFile1, before[0]);
        page.setText(Field::InputFile2, before[1]);
        page.setText(Field::OutputFile, before[2]);
        // The extension is not looked at.
        DropOnFileProcessPage(page, {"/dropped/x.ini"}, c.point, FileProcessFields);
        std::vector<std::string> expected = before;
        // The field enum doubles as the index into the three texts.
        expected[static_cast<std::size_t>(c.field)] = "/dropped/x.ini";
        EXPECT_EQ(Texts(page), expected) << c.point.x << ", " << c.point.y;
    }
}

TEST(FileRouting, SeveralFilesOnTheFileProcessingPageFillTheFieldsInOrder)
{
    struct Case {
        std::vector<std::string> dropped;
        std::vector<std::string> fields;
    };
    // With two names, Input File 1's rule puts "/f/" in both other fields before the second name
    // overwrites Input File 2. With four names, Output File ends with the fourth.
    const Case cases[] = {
        {{"/f/1.qz", "/f/2.qz"}, {"/f/1.qz", "/f/2.qz", "/f/"}},  // Input File 1's rule fills Output File
        {{"/f/1.qz", "/f/s.ini", "/f/3.dat"}, {"/f/1.qz", "/f/s.ini", "/f/3.dat"}},
        {{"/f/1.qz", "/f/2.qz", "/f/3.qz", "/f/4.qz"}, {"/f/1.qz", "/f/2.qz", "/f/4.qz"}},
    };
    for (const Case& c : cases) {
        FileProcessModel page;
        page.select(FileOperation::ToPositionFile);  // Input File 2 is filled also while disabled
        // The point lies inside Input File 2, yet with several names it does not decide the field.
        DropOnFileProcessPage(page, c.dropped, {200, 260}, FileProcessFields);
        EXPECT_EQ(Texts(page), c.fields);
    }
}

TEST(FileRouting, OneFileOnTheMakePage)
{
    struct Case {
        const char* name;
        std::string dropped;
        PagePoint point;
        std::vector<std::string> fields;  // Pos, Mask, QZ
        std::vector<std::string> loaded;
    };
    // A .dat on the mask field's edge, or anywhere else, becomes the position file. It then sets
    // the mask to its folder plus mask.dat and the QZ file to its own name with .qz. The point
    // (439, 402) is inside the QZ field, since 90 + 350 = 440 and 380 + 23 = 403.
    const Case cases[] = {
        {"a setup file, letter case ignored, wherever", "/s/set.INI", {100, 360}, {"", "", ""},
         {"/s/set.INI before "}},
        {"a QZ file goes to its field", "/q/run.Qz", {100, 30}, {"", "", "/q/run.Qz"}, {}},
        {"inside the mask field", "/m/x.dat", {91, 351}, {"", "/m/x.dat", ""}, {}},
        {"on the mask field's edge", "/m/x.dat", {90, 360}, {"/m/x.dat", "/m/mask.dat", "/m/x.qz"}, {}},
        {"inside the QZ field", "/m/x.dat", {439, 402}, {"", "", "/m/x.dat"}, {}},
        {"anywhere else", "/p/x.dat", {20, 20}, {"/p/x.dat", "/p/mask.dat", "/p/x.qz"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakePage page;
        SetupLoads setups(page);
        // Mask place first, QZ place second.
        DropOnMakePage(page, {c.dropped}, c.point, {MaskFilePlace, QZFilePlace}, setups.loader());
        EXPECT_EQ(Texts(page), c.fields);
        EXPECT_EQ(setups.loaded, c.loaded);
    }
}

TEST(FileRouting, SeveralFilesOnTheMakePageAreTakenInTheShellsOrder)
{
    MakePage page;
    SetupLoads setups(page);
    // The point is not used: b.dat lies where one file would go to the mask field.
    DropOnMakePage(page, {"/f/s.ini", "/f/a.qz", "/f/b.dat", "/f/c.qz", "/f/S.Ini"}, {100, 360},
                   {MaskFilePlace, QZFilePlace}, setups.loader());
    // Worked through in order: s.ini loads while the position file is empty, and a.qz goes to the
    // QZ field. b.dat becomes the position file, setting mask.dat and b.qz, then c.qz replaces the
    // QZ name. S.Ini then loads with b.dat already set.
    EXPECT_EQ(Texts(page), (std::vector<std::string>{"/f/b.dat", "/f/mask.dat", "/f/c.qz"}));
    EXPECT_EQ(setups.loaded, (std::vector<std::string>{"/f/s.ini before ", "/f/S.Ini before /f/b.dat"}));
}

TEST(FileRouting, TheHeaderWindowLoadsExactlyIniAndTakesAnythingElseAsThePositionFile)
{
    MakePage page;
    SetupLoads setups(page);
    // Only the lowercase ".ini" name is loaded here. "S.INI" is taken as the position file, which
    // derives mask.dat and S.qz.
    DropOnHeaderWindow(page, {"/f/s.ini", "/f/a.qz", "/f/S.INI"}, setups.loader());
    EXPECT_EQ(setups.loaded, std::vector<std::string>{"/f/s.ini before "});
    EXPECT_EQ(Texts(page), (std::vector<std::string>{"/f/S.INI", "/f/mask.dat", "/f/S.qz"}));
}

TEST(FileRouting, CommandLine)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        StartPage page;
        std::vector<std::string> fileProcessing;  // In 1, In 2, Out
        std::vector<std::string> make;            // Pos, Mask, QZ
    };
    const std::vector<std::string> none{"", "", ""};
    // A QZ name counts only as the first argument: it then opens File Processing through Input
    // File 1's folder rule. A later QZ name is taken as a position file on the Make page, setup
    // names are skipped, and the last position file wins.
    const Case cases[] = {
        {"nothing", {}, StartPage::MakeQZ, none, none},
        {"a QZ file first, letter case ignored", {"/r/run.QZ", "/r/a.dat"}, StartPage::FileProcessing,
         {"/r/run.QZ", "/r/", "/r/"}, none},
        {"a QZ file without a folder", {"run.qz"}, StartPage::FileProcessing, {"run.qz", "", ""}, none},
        {"a QZ file after a position file", {"/r/a.dat", "/r/run.qz"}, StartPage::MakeQZ, none,
         {"/r/run.qz", "/r/mask.dat", "/r/run.qz"}},
        {"setup files are passed over", {"/r/b.ini", "/r/a.dat", "/r/S.INI"}, StartPage::MakeQZ, none,
         {"/r/a.dat", "/r/mask.dat", "/r/a.qz"}},
        {"the last position file stays", {"/r/a.dat", "/s/c.dat"}, StartPage::MakeQZ, none,
         {"/s/c.dat", "/s/mask.dat", "/s/c.qz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakePage make;
        FileProcessModel files;
        // The returned page is the one the program should start on.
        EXPECT_EQ(TakeCommandLine(c.arguments, make, files), c.page);
        EXPECT_EQ(Texts(files), c.fileProcessing);
        EXPECT_EQ(Texts(make), c.make);
    }
}

} // namespace
} // namespace rv
