// The Make-QZ run: a complete run in both widths, the refusals that come
// before the output exists, runs that stop (cancel, an input that ends, a
// value that does not fit, the bond table overflowing) leaving valid files,
// and the example trajectory.
#include "common/Errors.h"
#include "make/MakeQZ.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestData.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

namespace rv {
namespace {

using test::QZContent;
using test::ReadBytes;
using test::ReadText;
using test::RecordingContext;
using test::SceneData;
using test::TempDir;
using test::WriteText;

// U is the colour value that marks an unused bond record. The example check skips such records
// when counting bonds.
constexpr std::uint8_t U = UnusedBondColor;

// Reads a whole QZ file and checks that its length is what its header says.
QZContent ReadQZ(const std::string& path)
{
    QZContent c = test::ReadQZ(path);
    // The file length must equal what the header and width require, which catches a stopped run
    // whose header counts scenes it did not finish.
    EXPECT_EQ(static_cast<std::int64_t>(ReadBytes(path).size()), CompleteFileBytes(c.header, c.width));
    return c;
}

// A small position file: single atoms, two first-group molecules and one of
// the second group in a cube of 30. In scene k molecule 2 stands 0.5 k from
// molecule 1 (one 1-1 bond of grade 2, 5, 7) and molecule 3 comes nearer by
// 1 each scene (1-2 bonds only for long 1-2 lengths).
std::string Head(int scenes = 3)
{
    // The head's five numbers fill the layout of SmallInputs in order: MolType 0, two first-group
    // molecules, one second-group molecule, the scene count and a region size of 30.
    return fmt::format("0 2 1 {} 30.0\n", scenes);
}

std::string Scene(int k, double lastX = -1)
{
    // A non-negative lastX overrides molecule 3's x. Otherwise it runs 13, 12, 11 over scenes 1 to
    // 3, while molecule 2 sits at 1.5, 2.0 and 2.5.
    const double x3 = lastX >= 0 ? lastX : 14.0 - k;
    return fmt::format("1.000 1.000 1.000\n{:.3f} 1.000 1.000\n{} 1.000 1.000\n", 1.0 + 0.5 * k, x3);
}

std::string Scenes(int count)
{
    std::string text;
    for (int k = 1; k <= count; ++k)
        text += Scene(k);
    return text;
}

MakeInputs SmallInputs(const TempDir& dir)
{
    MakeInputs in;
    in.posFile = dir.file("small.dat");
    in.maskFile = dir.file("mask.dat");
    in.qzFile = dir.file("small.qz");
    in.layout = {"Mol. Type", "Num. of Mol. 1", "Num. of Mol. 2", "Num. of Scenes", "Region Size"};
    in.molType = "0";
    in.nMol = "3";
    in.nMol1 = "2";
    in.nBond = "9";
    in.nScene = "3";
    in.vlx1 = in.vly1 = in.vlz1 = "0.000";
    in.vlx2 = in.vly2 = in.vlz2 = "30.000";
    in.time0 = "0.00";
    in.dt = "0.002";
    in.color = "5";
    in.colorEnabled = true;
    in.bondLength11 = "2.000";
    in.bondLength12 = "3.000";
    in.bondLength22 = "4.000";
    // The empty third row is like the empty rows the page's grid carries.
    in.sizeRows = {{"1-2", "1.0"}, {"3-3", "2.0"}, {"", ""}};
    return in;
}

// Scene k of the small file as the run writes it with the inputs above.
SceneData SmallScene(int k)
{
    const int grades[] = {2, 5, 7};
    SceneData s;
    // Coordinates are stored scaled by 100, so 1.5 becomes 150 and 13 becomes 1300. Both bonded
    // first-group atoms get colour 14, and molecule 3 takes colour 5 from the colour field.
    s.atoms = {{14, 100, 100, 100}, {14, 100 + 50 * k, 100, 100}, {5, 1400 - 100 * k, 100, 100}};
    s.bonds.assign(9, TBondRecord{});
    // The 1-1 bond record's colour is 128 minus the grade, where the grade is the distance over
    // the 1-1 length times 10, truncated. In scene 1 that is 0.5 / 2.0 x 10 = 2.5, truncated to 2,
    // which gives 126. The other eight of NBond 9 records stay at their default values.
    s.bonds[0] = {static_cast<std::uint8_t>(128 - grades[k - 1]), 1, 2};
    return s;
}

class MakeQZTest : public ::testing::Test {
protected:
    // Every test starts from a three-scene position file that matches SmallInputs.
    void SetUp() override { WriteText(in.posFile, Head() + Scenes(3)); }

    TempDir dir;
    MakeInputs in = SmallInputs(dir);
    // This value is passed in as the earlier default colour, and it counts only when the colour
    // field is disabled.
    int defaultColor = 0;
};

// The progress gives one position per scene, as an integer percent of three scenes: 0, 33, 66,
// 100. The finished file is opened once. The returned default colour is the enabled field's 5.
TEST_F(MakeQZTest, CompleteRun)
{
    RecordingContext rec;
    const MakeResult made = MakeQZ(in, defaultColor, rec.ctx);
    ASSERT_EQ(made.outcome, RunOutcome::Done);
    EXPECT_FALSE(made.overflow);

    const QZContent qz = ReadQZ(in.qzFile);
    EXPECT_EQ(qz.width, QZWidth::QZ32);
    // All other header fields keep their defaults, so the lower region bounds and Time0 are
    // expected to be 0.
    TQZHeader expected;
    expected.NMol = 3;
    expected.NBond = 9;
    expected.NScene = 3;
    expected.Vlx2 = expected.Vly2 = expected.Vlz2 = 30;
    expected.Dt = 0.002;
    EXPECT_EQ(qz.header, expected);
    // The sizes are one per atom and expanded from the rows: "1-2" at 1.0 gives two entries, then
    // "3-3" at 2.0 gives one.
    EXPECT_EQ(qz.sizes, (std::vector<double>{1.0, 1.0, 2.0}));
    ASSERT_EQ(qz.scenes.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(qz.scenes[k - 1].atoms, SmallScene(k).atoms) << "scene " << k;
        EXPECT_EQ(qz.scenes[k - 1].bonds, SmallScene(k).bonds) << "scene " << k;
    }

    EXPECT_EQ(rec.progress.captions, std::vector<std::string>{"Now making QZ..."});
    EXPECT_EQ(rec.progress.positions, (std::vector<int>{0, 33, 66, 100}));
    EXPECT_EQ(rec.progress.ends, 1);
    EXPECT_EQ(rec.shell.opened, std::vector<std::string>{in.qzFile});
    EXPECT_TRUE(rec.notices.messages.empty());
    EXPECT_EQ(made.defaultColor, 5);
}

TEST_F(MakeQZTest, QZ16HoldsTheSameRecords)
{
    RecordingContext rec32, rec16;
    ASSERT_EQ(MakeQZ(in, defaultColor, rec32.ctx).outcome, RunOutcome::Done);
    const QZContent wide = ReadQZ(in.qzFile);
    // The same inputs at the narrow width must decode to identical headers, sizes and records.
    in.qz32 = false;
    in.qzFile = dir.file("small16.qz");
    ASSERT_EQ(MakeQZ(in, defaultColor, rec16.ctx).outcome, RunOutcome::Done);
    const QZContent narrow = ReadQZ(in.qzFile);
    EXPECT_EQ(narrow.width, QZWidth::QZ16);
    EXPECT_EQ(narrow.header, wide.header);
    EXPECT_EQ(narrow.sizes, wide.sizes);
    ASSERT_EQ(narrow.scenes.size(), wide.scenes.size());
    for (std::size_t k = 0; k < wide.scenes.size(); ++k) {
        EXPECT_EQ(narrow.scenes[k].atoms, wide.scenes[k].atoms);
        EXPECT_EQ(narrow.scenes[k].bonds, wide.scenes[k].bonds);
    }
}

struct VariantCase {
    const char* name;
    std::function<void(MakeInputs&, const TempDir&)> change;
    std::function<void(const QZContent&, int defaultColor)> check;
};

// Each case starts from fresh inputs and a freshly written position file, applies its change, runs
// with the earlier colour 7, and expects a completed run that opens its output.
TEST_F(MakeQZTest, Variants)
{
    const VariantCase cases[] = {
        {"NScene 0: signature, header and sizes only",
         [](MakeInputs& inputs, const TempDir&) { inputs.nScene = "0"; },
         [](const QZContent& qz, int) { EXPECT_TRUE(qz.scenes.empty()); }},
        {"NBond 0: no bond search, first group 15, bond lengths never read",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.nBond = "0";
             // Texts that cannot be parsed prove that the lengths are never converted when NBond
             // is 0.
             inputs.bondLength11 = inputs.bondLength12 = inputs.bondLength22 = "none";
         },
         [](const QZContent& qz, int) {
             for (const SceneData& s : qz.scenes) {
                 EXPECT_TRUE(s.bonds.empty());
                 EXPECT_EQ(s.atoms[0].Color, 15);
                 EXPECT_EQ(s.atoms[1].Color, 15);
             }
         }},
        {"colour field disabled: no check, the earlier colour stays",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.color = "99";
             inputs.colorEnabled = false;
         },
         [](const QZContent& qz, int color) {
             // With the field disabled, its "99" is never range-checked, and molecule 3 is drawn
             // in the colour passed in.
             EXPECT_EQ(color, 7);
             EXPECT_EQ(qz.scenes[2].atoms[2].Color, 7);
         }},
        {"bond search once: later scenes keep scene 1's bonds and colours",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.bondOnce = true;
             inputs.bondLength12 = "11.5";  // in scene 3 only, were it searched
         },
         [](const QZContent& qz, int) {
             for (int k = 1; k <= 3; ++k) {
                 EXPECT_EQ(qz.scenes[k - 1].bonds, SmallScene(1).bonds) << k;
                 // Positions keep moving scene by scene while the bonds and the bond colour 14
                 // stay as scene 1 found them.
                 EXPECT_EQ(qz.scenes[k - 1].atoms[1].X, 100 + 50 * k) << k;
                 EXPECT_EQ(qz.scenes[k - 1].atoms[1].Color, 14) << k;
             }
         }},
        {"mask file: scene 1 default, then one value per molecule and scene",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.useMask = true;
             // The mask file has one value per second-group molecule for each scene after the
             // first, so scene 1 keeps the field's colour 5.
             WriteText(inputs.maskFile, "9\n268\n");
         },
         [](const QZContent& qz, int) {
             EXPECT_EQ(qz.scenes[0].atoms[2].Color, 5);
             EXPECT_EQ(qz.scenes[1].atoms[2].Color, 9);
             EXPECT_EQ(qz.scenes[2].atoms[2].Color, 12);
         }},
        {"head that does not match the layout, but no atom to read",
         [](MakeInputs& inputs, const TempDir&) {
             // The extra head item meets "x". With NMol 0 there is no atom to read, and the run
             // still writes all three scenes.
             inputs.layout.push_back("Num. of Mol. 1");
             WriteText(inputs.posFile, Head() + "x");
             inputs.nMol = inputs.nMol1 = "0";
             inputs.sizeRows.clear();
         },
         [](const QZContent& qz, int) { EXPECT_EQ(qz.scenes.size(), 3u); }},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeInputs inputs = SmallInputs(dir);
        WriteText(inputs.posFile, Head() + Scenes(3));
        c.change(inputs, dir);
        int colour = 7;
        RecordingContext rec;
        ASSERT_EQ(MakeQZ(inputs, colour, rec.ctx).outcome, RunOutcome::Done);
        EXPECT_EQ(rec.shell.opened, std::vector<std::string>{inputs.qzFile});
        c.check(ReadQZ(inputs.qzFile), colour);
    }
}

// Raised names which of the three exception types a refusal case expects.
enum class Raised { Refusal, Conversion, File };

struct RefusalCase {
    const char* name;
    std::function<void(MakeInputs&, const TempDir&)> change;
    Raised raised;
    std::string message;  // <pos>, <mask> and <qz> stand for the paths
};

// Replaces the first occurrence of each placeholder with the matching path from the inputs.
std::string WithPaths(std::string text, const MakeInputs& in)
{
    for (const auto& [name, path] : {std::pair{"<pos>", in.posFile}, {"<mask>", in.maskFile}, {"<qz>", in.qzFile}}) {
        if (const auto at = text.find(name); at != std::string::npos)
            text.replace(at, std::string_view(name).size(), path);
    }
    return text;
}

// Every refusal comes before the output is created: an existing output stays as it was.
TEST_F(MakeQZTest, RefusesBeforeTheOutputExists)
{
    const RefusalCase cases[] = {
        {"colour out of range", [](MakeInputs& inputs, const TempDir&) { inputs.color = "16"; }, Raised::Refusal,
         "Default Color is out of range!!"},
        {"negative colour", [](MakeInputs& inputs, const TempDir&) { inputs.color = "-1"; }, Raised::Refusal,
         "Default Color is out of range!!"},
        {"colour not a number", [](MakeInputs& inputs, const TempDir&) { inputs.color = "x"; }, Raised::Conversion,
         "'x' is not a valid integer value (the text of Color)"},
        {"first bad text reported",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.dt = "b";
             inputs.molType = "a";
         },
         Raised::Conversion, "'a' is not a valid integer value (the text of MolType)"},
        {"region bound", [](MakeInputs& inputs, const TempDir&) { inputs.vlz2 = "1,5"; }, Raised::Conversion,
         "'1,5' is not a valid floating point value (the text of Vlz2)"},
        {"header before sizes",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.sizeRows[0].atoms = "x";
             inputs.time0 = "t";
         },
         Raised::Conversion, "'t' is not a valid floating point value (the text of Time0)"},
        {"size cell", [](MakeInputs& inputs, const TempDir&) { inputs.sizeRows[1].atoms = "3,"; }, Raised::Conversion,
         "'' is not a valid integer value (a cell of the size window)"},
        {"sizes before NMol1",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.sizeRows[0].size = "big";
             inputs.nMol1 = "";
         },
         Raised::Conversion, "'big' is not a valid floating point value (a cell of the size window)"},
        {"NMol1 before the colour",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.nMol1 = "two";
             inputs.color = "x";
         },
         Raised::Conversion, "'two' is not a valid integer value (the text of NMol1)"},
        {"bond length", [](MakeInputs& inputs, const TempDir&) { inputs.bondLength22 = "four"; }, Raised::Conversion,
         "'four' is not a valid floating point value (the text of BondLength22)"},
        {"NMol1 above NMol", [](MakeInputs& inputs, const TempDir&) { inputs.nMol1 = "4"; }, Raised::Refusal,
         "NMol1 4 is greater than NMol 3."},
        {"negative NMol1", [](MakeInputs& inputs, const TempDir&) { inputs.nMol1 = "-1"; }, Raised::Refusal,
         "NMol1 -1 is negative."},
        {"negative NScene", [](MakeInputs& inputs, const TempDir&) { inputs.nScene = "-1"; }, Raised::Refusal,
         "NScene -1 is negative."},
        {"QZ16 count",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.qz32 = false;
             inputs.nBond = "70000";
         },
         Raised::Refusal, "NBond 70000 does not fit in QZ16 (0 to 65535); make a QZ32 file instead."},
        {"too many atoms to number",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.molType = "70000";
             inputs.nMol = "70000";
         },
         Raised::Refusal, "MolType 70000 x NMol 70000 atoms are more than a QZ file can number."},
        {"position file missing", [](MakeInputs& inputs, const TempDir& folder) { inputs.posFile = folder.file("none.dat"); },
         Raised::File, "Cannot open the position file \"<pos>\": No such file or directory."},
        {"mask file missing", [](MakeInputs& inputs, const TempDir&) { inputs.useMask = true; }, Raised::File,
         "Cannot open the mask file \"<mask>\": No such file or directory."},
        {"QZ file is the position file", [](MakeInputs& inputs, const TempDir&) { inputs.qzFile = inputs.posFile; },
         Raised::Refusal, "\"<qz>\" is an input of this operation and cannot be its output!"},
        {"QZ file is the mask file",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.useMask = true;
             inputs.qzFile = inputs.maskFile;
         },
         Raised::Refusal, "\"<qz>\" is an input of this operation and cannot be its output!"},
        {"head does not match the layout",
         [](MakeInputs& inputs, const TempDir&) { inputs.layout.back() = "Num. of Scenes"; }, Raised::File,
         "\"<pos>\" holds '30.0' where its head needs a number."},
        {"head longer than the file",
         [](MakeInputs& inputs, const TempDir&) { WriteText(inputs.posFile, "0 2 1"); }, Raised::File,
         "\"<pos>\" ends inside its head."},
        {"too short for one scene of the counts",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.nMol = "300000000";
             inputs.sizeRows.clear();
         },
         Raised::Refusal,
         "The position file \"<pos>\" holds 166 bytes, too few for one scene of 300000000 atoms (MolType 0 x NMol "
         "300000000), which needs at least 1799999999 bytes."},
        {"too short for one scene of one atom",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.layout.clear();
             inputs.nMol = inputs.nMol1 = "1";
             inputs.sizeRows.clear();
             WriteText(inputs.posFile, "1");
         },
         Raised::Refusal,
         "The position file \"<pos>\" holds 1 byte, too few for one scene of 1 atom (MolType 0 x NMol 1), which "
         "needs at least 5 bytes."},
        {"a region size that is no number, with bonds",
         [](MakeInputs& inputs, const TempDir&) {
             inputs.vly1 = "-1e308";
             inputs.vly2 = "1e308";
         },
         Raised::Refusal,
         "The region size in y is not a finite number, so no bond can be found; check the region bounds."},
        {"no region along x",
         [](MakeInputs& inputs, const TempDir&) { inputs.vlx1 = "30.000"; }, Raised::Refusal,
         "Division by zero: the region size along x (Vlx2 - Vlx1) is 0."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeInputs inputs = SmallInputs(dir);
        WriteText(inputs.posFile, Head() + Scenes(3));
        // With the mask file gone, any case that turns the mask on fails to open it unless the
        // case writes one.
        std::filesystem::remove(inputs.maskFile);
        c.change(inputs, dir);
        // A prior output is written only when the QZ path is not also an input, so the position
        // file is never overwritten. When the QZ path is the mask file, the mask receives readable
        // content instead.
        if (inputs.qzFile != inputs.posFile && inputs.qzFile != inputs.maskFile)
            WriteText(inputs.qzFile, "an earlier file");
        if (inputs.qzFile == inputs.maskFile)
            WriteText(inputs.maskFile, "1 2 3");
        const std::string before = ReadText(inputs.qzFile);

        RecordingContext rec;
        int colour = 0;
        const std::string expected = WithPaths(c.message, inputs);
        try {
            MakeQZ(inputs, colour, rec.ctx);
            ADD_FAILURE() << "no error";
        } catch (const Refusal& e) {
            EXPECT_EQ(c.raised, Raised::Refusal);
            EXPECT_EQ(e.what(), expected);
        } catch (const ConversionError& e) {
            EXPECT_EQ(c.raised, Raised::Conversion);
            EXPECT_EQ(e.what(), expected);
        } catch (const FileError& e) {
            EXPECT_EQ(c.raised, Raised::File);
            EXPECT_EQ(e.what(), expected);
        }
        // The output must be byte-for-byte unchanged, with no progress shown and nothing opened.
        EXPECT_EQ(ReadText(inputs.qzFile), before);
        EXPECT_TRUE(rec.progress.captions.empty()) << "no progress before the output exists";
        EXPECT_TRUE(rec.shell.opened.empty());
    }
}

// The colour field's value outlives the run while the field is enabled; a
// disabled field keeps the colour of the runs before.
TEST_F(MakeQZTest, TheRunGivesBackTheDefaultColour)
{
    struct Case {
        const char* text;
        bool enabled;
        int kept;
    };
    for (const Case& c : {Case{"7", true, 7}, Case{"99", false, 3}}) {
        SCOPED_TRACE(c.text);
        in.color = c.text;
        in.colorEnabled = c.enabled;
        RecordingContext rec;
        EXPECT_EQ(MakeQZ(in, 3, rec.ctx).defaultColor, c.kept);
    }
    in.color = "16";
    in.colorEnabled = true;
    RecordingContext rec;
    EXPECT_THROW(MakeQZ(in, 3, rec.ctx), Refusal);
}

// Both programs refuse a run without a position or QZ name alike.
TEST_F(MakeQZTest, EmptyNamesAreRefused)
{
    RecordingContext rec;
    // Pointers to members let one loop empty each name in turn on a copy of the inputs.
    for (auto [field, message] : {std::pair{&MakeInputs::posFile, "The \"Pos. File:\" field is empty."},
                                  {&MakeInputs::qzFile, "The \"QZ File:\" field is empty."}}) {
        MakeInputs inputs = in;
        inputs.*field = "";
        try {
            MakeQZ(inputs, defaultColor, rec.ctx);
            ADD_FAILURE() << "no refusal";
        } catch (const Refusal& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    // The fixture never created the QZ file, and neither refusal may create it.
    EXPECT_FALSE(std::filesystem::exists(in.qzFile));
}

struct StopCase {
    const char* name;
    std::function<void(MakeInputs&)> change;
    // The recording context cancels when progress reaches this step. With 0, it never cancels.
    int stopAt;              // the recording progress stops before this step (0: never)
    std::string posText;     // the position file
    std::optional<RunOutcome> outcome;  // nothing: an exception with `message`
    std::string message;     // the exception's text, or the notice shown
    // With 0, the test expects that no QZ file exists after the run.
    int scenesKept;          // 0: no file was put in place
};

// A data error in scene 1 or a cancel before any scene is complete leaves no file. A later failure
// keeps the complete scenes written so far. The QZ32 limit is 2^31 over 100, so x = 3e7 scales
// beyond it. The QZ16 limit is 32767, so x = 400, which scales to 40000, is too large. An
// overflowing bond table stops the run with a notice, unless the overflow happens in the last
// scene, in which case the run still ends Done.
std::vector<StopCase> StopCases()
{
    const auto none = [](MakeInputs&) {};
    return {
        {"cancel at scene 2", none, 2, Head() + Scenes(3), RunOutcome::Stopped, "", 1},
        {"cancel at scene 1", none, 1, Head() + Scenes(3), RunOutcome::Stopped, "", 0},
        {"position file ends inside scene 1", none, 0, Head() + "1.000 1.000 1.000\n1.500 1.000 1.000\n13.0 1.0",
         std::nullopt,
         "\"<pos>\" ends inside the z coordinate of atom 3 in scene 1. Nothing could be kept; \"<qz>\" was left as it was.",
         0},
        {"nan as the first coordinate", none, 0, Head() + "nan" + Scenes(3).substr(5), std::nullopt,
         "\"<pos>\" holds 'nan' where the x coordinate of atom 1 in scene 1 needs a number. Nothing could be kept; "
         "\"<qz>\" was left as it was.",
         0},
        {"position file ends inside scene 2", none, 0, Head() + Scene(1) + "1.0 1.0", std::nullopt,
         "\"<pos>\" ends inside the z coordinate of atom 1 in scene 2. \"<qz>\" keeps the 1 complete scene written before.", 1},
        {"a word inside scene 3", none, 0, Head() + Scenes(2) + "1.0 1.0 one", std::nullopt,
         "\"<pos>\" holds 'one' where the z coordinate of atom 1 in scene 3 needs a number. \"<qz>\" keeps the 2 complete scenes written before.", 2},
        {"mask file ends inside scene 3",
         [](MakeInputs& inputs) {
             inputs.useMask = true;
             // The single value serves scene 2, so scene 3 finds the mask file at its end.
             WriteText(inputs.maskFile, "3");
         },
         0, Head() + Scenes(3), std::nullopt, "\"<mask>\" ends inside the colour of molecule 3 in scene 3. \"<qz>\" keeps the 2 complete scenes written before.",
         2},
        {"QZ32 coordinate beyond int32", none, 0, Head() + Scene(1) + Scene(2, 3e7) + Scene(3), std::nullopt,
         "In scene 2 the X coordinate of atom 3 is 30000000, outside the range of a QZ file (-21474836.48 to "
         "21474836.47). \"<qz>\" keeps the 1 complete scene written before.",
         1},
        {"QZ16 coordinate beyond 16 bits", [](MakeInputs& inputs) { inputs.qz32 = false; }, 0,
         Head() + Scenes(2) + Scene(3, 400), std::nullopt,
         "In scene 3 the X coordinate of atom 3 40000 does not fit in QZ16 (-32768 to 32767); make a QZ32 file "
         "instead. \"<qz>\" keeps the 2 complete scenes written before.",
         2},
        {"bond table overflows in scene 1",
         [](MakeInputs& inputs) {
             inputs.nBond = "2";
             inputs.bondLength12 = "12.5";
         },
         0, Head() + Scenes(3), RunOutcome::Stopped,
         "Bond number exceeded the limit! Scene 1 needed 3 bond records; NBond is 2.\n"
         "\"<qz>\" keeps the 1 scene written; the last holds only the 2 bond records that fit.",
         1},
        {"bond table overflows in scene 2",
         [](MakeInputs& inputs) {
             inputs.nBond = "1";
             inputs.bondLength12 = "10.5";
         },
         0, Head() + Scenes(3), RunOutcome::Stopped,
         "Bond number exceeded the limit! Scene 2 needed 2 bond records; NBond is 1.\n"
         "\"<qz>\" keeps the 2 scenes written; the last holds only the 1 bond record that fit.",
         2},
        {"bond table overflows in the last scene: the run completes",
         [](MakeInputs& inputs) {
             inputs.nBond = "2";
             inputs.bondLength12 = "10.5";
         },
         0, Head() + Scenes(3), RunOutcome::Done,
         "Bond number exceeded the limit! Scene 3 needed 3 bond records; NBond is 2.", 3},
    };
}

// However a run stops, the QZ file on disk is valid: its header counts the
// complete scenes it holds, and those are the scenes a full run writes.
TEST_F(MakeQZTest, StoppedRunsLeaveValidFiles)
{
    for (const StopCase& c : StopCases()) {
        SCOPED_TRACE(c.name);
        MakeInputs inputs = SmallInputs(dir);
        WriteText(inputs.posFile, c.posText);
        // Removing the output first lets a missing file show that nothing was put in place.
        std::filesystem::remove(inputs.qzFile);
        c.change(inputs);
        RecordingContext rec(c.stopAt);
        int colour = 0;
        const std::string expected = WithPaths(c.message, inputs);
        if (c.outcome) {
            EXPECT_EQ(MakeQZ(inputs, colour, rec.ctx).outcome, *c.outcome);
            std::string messages;  // one a line
            for (const std::string& m : rec.notices.messages)
                messages += (messages.empty() ? "" : "\n") + m;
            EXPECT_EQ(messages, expected);
        } else {
            try {
                MakeQZ(inputs, colour, rec.ctx);
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_EQ(e.what(), expected);
            }
        }
        // Progress is ended exactly once, however the run stops.
        EXPECT_EQ(rec.progress.ends, 1);
        // The result is opened only after a completed run.
        EXPECT_EQ(rec.shell.opened.size(), c.outcome == RunOutcome::Done ? 1u : 0u);

        if (c.scenesKept == 0) {
            EXPECT_FALSE(std::filesystem::exists(inputs.qzFile)) << "a file without scenes";
            continue;
        }
        const QZContent qz = ReadQZ(inputs.qzFile);
        // The header's scene count must match the scenes kept. Atom 1 at x 100 in each of them
        // shows they are the same scenes a full run writes.
        ASSERT_EQ(qz.header.NScene, c.scenesKept);
        for (int k = 1; k <= c.scenesKept; ++k)
            EXPECT_EQ(qz.scenes[k - 1].atoms[0].X, 100) << k;
    }
}

// An overflow in the first bond search leaves the first group bondless:
// colour 15, and the records filled before the table was full.
TEST_F(MakeQZTest, OverflowInTheFirstSceneLeavesColour15)
{
    in.nBond = "2";
    in.bondLength12 = "12.5";
    RecordingContext rec;
    ASSERT_EQ(MakeQZ(in, defaultColor, rec.ctx).outcome, RunOutcome::Stopped);
    const QZContent qz = ReadQZ(in.qzFile);
    ASSERT_EQ(qz.scenes.size(), 1u);
    EXPECT_EQ(qz.scenes[0].atoms[0].Color, 15);
    EXPECT_EQ(qz.scenes[0].atoms[1].Color, 15);
    // Molecule 1 to 3: 12.0 apart, t = 12.0 / 12.5 x 10 = 9.
    const std::vector<TBondRecord> bonds = {{126, 1, 2}, {32 - 9, 1, 3}};
    EXPECT_EQ(qz.scenes[0].bonds, bonds);
}

// The example trajectory of examples/ with its setup file's layout, lengths
// and mask file, and the field values its head gives.
MakeInputs ExampleInputs(const std::string& qzFile)
{
    MakeInputs in;
    in.posFile = test::ExampleFile("lj-melt.dat");
    in.maskFile = test::ExampleFile("mask.dat");
    in.qzFile = qzFile;
    in.useMask = true;
    // The "int" and "float" items take head numbers that feed no field.
    in.layout = {"int",         "Mol. Type", "Num. of Mol. 1", "Num. of Mol. 2", "Num. of Scenes",
                 "Region Size", "float",     "Initial Time",   "Time Step"};
    in.molType = "1";
    in.nMol = "500";
    in.nMol1 = "300";
    in.nBond = "1500";
    in.nScene = "20";
    in.vlx1 = in.vly1 = in.vlz1 = "0.000";
    in.vlx2 = in.vly2 = in.vlz2 = "10.000";
    in.time0 = "10.00";
    in.dt = "0.500";
    in.color = "0";
    in.colorEnabled = true;
    in.bondLength11 = "1.300";
    in.bondLength12 = "1.250";
    in.bondLength22 = "1.200";
    in.sizeRows = {{"1", "1.0"}};
    return in;
}

constexpr const char* GoldenHint =
    "the used bond records differ from tests/data/example-golden.txt; if the change is meant, "
    "write it again with: bash scripts/refresh-golden";

// The used bond records per scene that the golden file of the example gives:
// each scene's row of `qztool stats --csv` summed over its bonds_ columns.
std::vector<int> GoldenBondCounts()
{
    std::istringstream lines(ReadText(test::ExampleGoldenFile()));
    std::vector<bool> isBondColumn;
    std::vector<int> counts;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.starts_with('#') || line.starts_with("sha256 "))
            continue;
        std::istringstream cells(line);
        std::vector<std::string> row;
        for (std::string cell; std::getline(cells, cell, ',');)
            row.push_back(cell);
        if (isBondColumn.empty()) {
            for (const std::string& name : row)
                isBondColumn.push_back(name.starts_with("bonds_"));
            continue;
        }
        int used = 0;
        for (std::size_t i = 0; i < row.size() && i < isBondColumn.size(); ++i)
            if (isBondColumn[i])
                used += std::stoi(row[i]);
        counts.push_back(used);
    }
    return counts;
}

TEST(MakeQZExample, LennardJonesMelt)
{
    TempDir dir;
    const MakeInputs in = ExampleInputs(dir.file("lj-melt.qz"));
    int colour = 0;
    RecordingContext rec;
    ASSERT_EQ(MakeQZ(in, colour, rec.ctx).outcome, RunOutcome::Done);
    const QZContent qz = ReadQZ(in.qzFile);
    EXPECT_EQ(qz.header.MolType, 1);
    EXPECT_EQ(qz.header.NMol, 500);
    EXPECT_EQ(qz.header.NBond, 1500);
    EXPECT_EQ(qz.header.NScene, 20);
    EXPECT_EQ(qz.header.Vlx2, 10.0);
    EXPECT_EQ(qz.header.Time0, 10.0);
    EXPECT_EQ(qz.header.Dt, 0.5);
    EXPECT_EQ(qz.sizes, std::vector<double>{1.0});

    // Scene 2's second group takes the first line of the mask file.
    std::ifstream maskFile(in.maskFile);
    std::string firstLine;
    std::getline(maskFile, firstLine);
    std::istringstream maskValues(firstLine);
    // Molecules 300 to 499 form the second group, since NMol1 is 300. Scene 1 gives them the
    // field's colour 0, and scene 2 gives them the mask's first line in order.
    for (int m = 300; m < 500; ++m) {
        int value = -1;
        maskValues >> value;
        ASSERT_EQ(qz.scenes[1].atoms[m].Color, value) << m;
        ASSERT_EQ(qz.scenes[0].atoms[m].Color, 0) << m;
    }
    // Each first-group atom's colour must be one of these five values.
    const std::set<int> bondCountColours = {15, 14, 10, 2, 1};
    const std::vector<int> goldenBonds = GoldenBondCounts();
    ASSERT_EQ(goldenBonds.size(), qz.scenes.size()) << GoldenHint;
    for (std::size_t k = 0; k < qz.scenes.size(); ++k) {
        const SceneData& s = qz.scenes[k];
        int used = 0;
        for (const TBondRecord& b : s.bonds) {
            if (b.Color == U)
                continue;
            ++used;
            // Used records always name the lower atom first.
            EXPECT_LT(b.Atom1, b.Atom2);
        }
        EXPECT_EQ(used, goldenBonds[k]) << "scene " << k + 1 << ": " << GoldenHint;
        for (int m = 0; m < 300; ++m)
            EXPECT_TRUE(bondCountColours.contains(s.atoms[m].Color));
    }

    // The same run in QZ16 holds the same records.
    MakeInputs narrowInputs = in;
    narrowInputs.qz32 = false;
    narrowInputs.qzFile = dir.file("lj-melt16.qz");
    // The recording context and colour are reused, which is enough because only the records are
    // compared.
    ASSERT_EQ(MakeQZ(narrowInputs, colour, rec.ctx).outcome, RunOutcome::Done);
    const QZContent narrow = ReadQZ(narrowInputs.qzFile);
    EXPECT_EQ(narrow.header, qz.header);
    for (std::size_t k = 0; k < qz.scenes.size(); ++k) {
        EXPECT_EQ(narrow.scenes[k].atoms, qz.scenes[k].atoms);
        EXPECT_EQ(narrow.scenes[k].bonds, qz.scenes[k].bonds);
    }
}

} // namespace
} // namespace rv
