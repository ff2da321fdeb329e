/*
 * Checks that converting a QZ file to a position text file writes three tab-separated head lines
 * (counts, region size, initial time and step) and then one line of three coordinates per atom.
 * The fixture writes each QZContent to a temporary in.qz and runs WritePositionFile with a
 * recording context. It then returns out.dat as a string, so most tests compare text. Other tests
 * read the file back through the position-file head reader, stop a run part way, and check that
 * refused inputs leave no output behind.
 */
#include "common/Errors.h"
#include "fileops/WritePositionFile.h"
#include "make/ReadScene.h"
#include "make/ScaleCoordinate.h"
#include "posfile/PosHead.h"
#include "setup/HeaderItems.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace rv {
namespace {

using test::QZContent;

// Each test gets its own temporary folder, so in.qz and out.dat never carry over from an earlier
// test.
class PositionFile : public testing::Test {
protected:
    // One scene of the given atoms under `h`.
    static QZContent OneScene(TQZHeader h, std::vector<TAtomRecord> atoms, QZWidth width = QZWidth::QZ32)
    {
        // NScene is forced to 1 so that PatternContent builds exactly one scene, whose atoms are
        // then replaced by the given list.
        h.NScene = 1;
        QZContent c = test::PatternContent(width, h);
        c.scenes[0].atoms = std::move(atoms);
        return c;
    }

    // The middle path is left empty. Anything other than Done fails the test but still returns
    // whatever text out.dat holds.
    std::string Write(const QZContent& input)
    {
        test::WriteQZ(in, input);
        EXPECT_EQ(WritePositionFile({in, "", out}, rec.ctx), RunOutcome::Done);
        return test::ReadText(out);
    }

    test::TempDir dir;
    std::string in = dir.file("in.qz");
    std::string out = dir.file("out.dat");
    test::RecordingContext rec;
};

TEST_F(PositionFile, HeadLinesThenOneLinePerAtom)
{
    // The first three header values reappear as the first head line "2\t3\t1".
    TQZHeader h = test::MakeHeader(2, 3, 1, 1);
    // Region sizes are written as bound differences: x runs from -15 to 15, so 30; y 20; z 10.
    h.Vlx1 = -15, h.Vlx2 = 15;
    h.Vly1 = 0, h.Vly2 = 20;
    h.Vlz1 = 0, h.Vlz2 = 10;
    h.Time0 = 0, h.Dt = 0.005;
    // The coordinates are stored scaled by 100. So -150 is written as -1.5 and 29 as 0.29, and
    // 123456789 is printed with six significant digits as 1.23457e+06.
    const std::vector<TAtomRecord> atoms = {{1, -150, 1234, 0}, {2, 3000, 29, -1}, {3, 123456789, -123456789, 1},
                                            {4, 100, 200, 300},  {5, 0, 0, 0},     {6, 50, 5, 1000000}};
    EXPECT_EQ(Write(OneScene(h, atoms)), "2\t3\t1\n"
                                         "30\t20\t10\n"
                                         "0\t0.005\n"
                                         "-1.5\t12.34\t0\n"
                                         "30\t0.29\t-0.01\n"
                                         "1.23457e+06\t-1.23457e+06\t0.01\n"
                                         "1\t2\t3\n"
                                         "0\t0\t0\n"
                                         "0.5\t0.05\t10000\n");
    // One caption for the whole run, and a successful write opens nothing through the shell.
    EXPECT_EQ(rec.progress.captions, std::vector<std::string>{"Now writing pos. file..."});
    EXPECT_TRUE(rec.shell.opened.empty());
}

// The newline count is three head lines plus two scenes of three atom lines each.
TEST_F(PositionFile, EveryScenesAtomsAndTheSameTextFromEitherWidth)
{
    const QZContent input = test::PatternContent(QZWidth::QZ16, test::MakeHeader(0, 3, 2, 2));
    const std::string text = Write(input);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 2 * 3);
    EXPECT_EQ(text.back(), '\n');
    QZContent wide = input;
    wide.width = QZWidth::QZ32;
    // Only the width differs, so QZ16 and QZ32 input must give byte-identical text.
    EXPECT_EQ(Write(wide), text);
}

// The Make page reads the file again with the eight-item layout.
TEST_F(PositionFile, ReadsBackWithTheEightItemLayout)
{
    TQZHeader h = test::MakeHeader(3, 2, 1, 1);
    h.Time0 = 5.5, h.Dt = 0.002;
    // The first field of each atom record is 0 here; only the three scaled coordinates reach the
    // file.
    Write(OneScene(h, {{0, 29, -150, 1234}, {0, 1, 2, 3}, {0, 4, 5, 6}, {0, 7, 8, 9}, {0, 10, 11, 12}, {0, 13, 14, 15}}));

    PosTextReader pos(out);
    const std::vector<HeadValue> head =
        ReadPosHead(pos, {"Mol. Type", "Num. of Mol. 1", "Num. of Scenes", "Region Size x", "Region Size y",
                          "Region Size z", "Initial Time", "Time Step"});
    // All eight items must be found and parsed, not merely returned.
    ASSERT_EQ(head.size(), 8u);
    EXPECT_TRUE(std::ranges::all_of(head, [](const HeadValue& v) { return v.read; }));
    EXPECT_EQ((std::vector{head[0].integer, head[1].integer, head[2].integer}), (std::vector{3, 2, 1}));
    // The region items come back as the bound differences computed from the same header.
    EXPECT_EQ((std::vector{head[3].real, head[4].real, head[5].real, head[6].real, head[7].real}),
              (std::vector{h.Vlx2 - h.Vlx1, h.Vly2 - h.Vly1, h.Vlz2 - h.Vlz1, 5.5, 0.002}));
    // Coordinates come back truncated to hundredths: 0.29 and 12.34 are a
    // little below in binary and are read as 28 and 1233.
    std::vector<std::int32_t> first(3);
    // Reads the first atom's three coordinates after the head and scales each back to hundredths.
    for (std::int32_t& scaled : first) {
        double x = 0;
        ASSERT_TRUE(pos.readReal(x));
        ASSERT_TRUE(ScaleCoordinate(x, scaled));
    }
    EXPECT_EQ(first, (std::vector<std::int32_t>{28, -150, 1233}));
}

// A five-scene input stopped part way through is reported as Stopped.
TEST_F(PositionFile, StopKeepsTheHeadAndTheCompleteScenes)
{
    test::MakeQZFile(in, QZWidth::QZ32, test::MakeHeader(1, 4, 0, 5));
    test::RecordingContext stopping(3);
    EXPECT_EQ(WritePositionFile({in, "", out}, stopping.ctx), RunOutcome::Stopped);
    const std::string text = test::ReadText(out);
    // Only whole scenes remain in out.dat: the head plus two complete scenes of four atom lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 2 * 4);
    // A stopped run does not open the result through the shell either.
    EXPECT_TRUE(stopping.shell.opened.empty());
}

TEST_F(PositionFile, RefusedInputsCreateNothing)
{
    // A plain text file is given as input; it must be refused by its content, not its name.
    test::WriteText(dir.file("text.dat"), "2 3 1\n");
    try {
        WritePositionFile({dir.file("text.dat"), "", out}, rec.ctx);
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_EQ(std::string(e.what()), dir.file("text.dat") + " is not QZ file!");
    }
    // Refusal must come before out.dat is created.
    EXPECT_FALSE(std::filesystem::exists(out));
    test::MakeQZFile(in, QZWidth::QZ32, test::MakeHeader(1, 4, 0, 5));
    const auto original = test::ReadBytes(in);
    // Naming the input as the output is refused, and the input file's bytes stay unchanged.
    EXPECT_THROW(WritePositionFile({in, "", in}, rec.ctx), Refusal);
    EXPECT_EQ(test::ReadBytes(in), original);
    // An empty output path does nothing, reporting Nothing rather than throwing.
    EXPECT_EQ(WritePositionFile({in, "", ""}, rec.ctx), RunOutcome::Nothing);
}

} // namespace
} // namespace rv
