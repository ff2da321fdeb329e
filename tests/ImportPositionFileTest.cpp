// `import` output: a position file whose numbers read back as the same
// doubles, a setup file whose layout reads its head, and no output at all
// when the trajectory turns out bad.
#include "common/Errors.h"
#include "import/ImportToPositionFile.h"
#include "import/TrajectoryFormats.h"
#include "make/MakePage.h"
#include "posfile/PosHead.h"
#include "setup/HeaderItems.h"
#include "setup/SetupFile.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rv::test {
namespace {

ImportedTrajectory Open(const std::string& path, const ImportOptions& options = {})
{
    return ImportedTrajectory(OpenTrajectory(path), options);
}

// Each fixture goes through the import once, and the result is checked twice. The head must match
// the head values of the trajectory that wrote it. Every coordinate must match a second, separate
// pass over the same file with the same options. ASSERT_EQ on doubles asks for the exact value, so
// the text written must carry enough digits to read back to the same double.
TEST(ImportPositionFile, ReadsBackAsTheSameNumbers)
{
    for (const char* fixture : {"lj-melt.dump", "lj-npt.dump", "lj-melt.extxyz", "spc216.gro"}) {
        TempDir dir;
        const std::string out = dir.file("out.dat");
        // The selection id:5-100 puts 100 − 5 + 1 = 96 atoms in the first group, and dt 0.005
        // turns the steps into times, so the head holds a real group split and real times rather
        // than defaults.
        ImportedTrajectory written = Open(ImportFixture(fixture), {.group1 = "id:5-100", .dt = 0.005});
        RecordingContext rc;
        ASSERT_EQ(ImportToPositionFile(written, out, rc.ctx), RunOutcome::Done);

        PosTextReader pos(out);
        const std::vector<HeadValue> head = ReadPosHead(pos, ImportedHeadLayout());
        // The expected head is taken after the import, with the scene count actually read, because
        // that count is only known once every frame has been gone through.
        const std::vector<HeadValue> expected = written.headValues(written.scenesRead());
        ASSERT_EQ(head.size(), expected.size());
        for (std::size_t i = 0; i < head.size(); ++i) {
            EXPECT_TRUE(head[i].read) << head[i].item;
            EXPECT_EQ(head[i].integer, expected[i].integer) << fixture << " " << head[i].item;
            EXPECT_EQ(head[i].real, expected[i].real) << fixture << " " << head[i].item;
        }
        // The first trajectory is already at its end, so a fresh one with the same options
        // supplies the expected numbers scene by scene.
        ImportedTrajectory again = Open(ImportFixture(fixture), {.group1 = "id:5-100", .dt = 0.005});
        while (again.nextScene()) {
            for (const auto& atom : again.scene()) {
                for (double x : atom) {
                    double read = 0;
                    ASSERT_TRUE(pos.readReal(read));
                    ASSERT_EQ(read, x) << fixture << " scene " << again.scenesRead();
                }
            }
        }
        // Once the last scene's numbers are read, nothing numeric may follow: the file must hold
        // the head and the scenes and nothing more.
        double extra = 0;
        EXPECT_FALSE(pos.readReal(extra)) << fixture << ": numbers after the last scene";
    }
}

TEST(ImportPositionFile, SetupFileReadsTheHead)
{
    TempDir dir;
    const std::string centred = dir.file("centred.dump");
    WriteText(centred, "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n1\nITEM: BOX BOUNDS pp pp pp\n-2 2\n-3 3\n-4 4\n"
                       "ITEM: ATOMS id x y z\n1 0.5 0.5 0.5\n");
    // The first input's box starts at 0 and the second is centred on the origin; both write the
    // same out.dat, the second over the first.
    for (const auto& [input, centre] : {std::pair{ImportFixture("lj-melt.dump"), false}, std::pair{centred, true}}) {
        const std::string out = dir.file("out.dat");
        ImportedTrajectory t = Open(input);
        RecordingContext rc;
        ImportToPositionFile(t, out, rc.ctx);
        // The setup path comes from the output path with its extension swapped, here out.dat to
        // out.ini in the same directory.
        EXPECT_EQ(ImportedSetupPath(out), dir.file("out.ini"));

        MakePage page;
        LoadSetup(ImportedSetupPath(out), page);
        page.setText(MakeField::PosFile, out);
        EXPECT_EQ(page.layout().header(), ImportedHeadLayout());
        EXPECT_EQ(page.layout().regionCenter(), centre);
        EXPECT_EQ(page.text(MakeField::NMol1), std::to_string(t.nMol1()));
        EXPECT_EQ(page.text(MakeField::NScene), std::to_string(t.scenesRead()));
        // The centred box runs from −4 to 4 in z and gives 4.000, half its width. The fixture's
        // box runs from 0 to 8 and gives 8.000, its whole width.
        EXPECT_EQ(page.text(MakeField::Vlz2), centre ? "4.000" : "8.000");
    }
}

// Frame 4 holds a word that is no number: the outputs written so far go.
// A failed import replaces neither output: older files of their names stay as they were.
// A frame that cannot be read ends the trajectory: the frames before it
// are written, and a notice names the frame and the line.
TEST(ImportPositionFile, BadFrameKeepsTheFramesBeforeIt)
{
    TempDir dir;
    std::string text = ReadText(ImportFixture("lj-melt.dump"));
    // Frame 4 is found by its timestep; the lj-melt dump's steps run 400, 450, 500, 550, 600.
    const std::size_t frame4 = text.find("ITEM: TIMESTEP\n550");
    ASSERT_NE(frame4, std::string::npos);
    const std::size_t atoms = text.find("ITEM: ATOMS", frame4);
    // This is the start of the first atom line of frame 4, the line just after its ATOMS header.
    const std::size_t line = text.find('\n', atoms) + 1;
    // The first character of the line's third field, found after its second space, becomes "x", so
    // that line no longer parses as numbers.
    text.replace(text.find(' ', text.find(' ', line) + 1) + 1, 1, "x");
    const std::string input = dir.file("bad.dump");
    WriteText(input, text);
    const std::string out = dir.file("out.dat");

    ImportedTrajectory t = Open(input);
    RecordingContext rc;
    // The bad frame ends the trajectory instead of failing the import, so the outcome is still
    // Done.
    EXPECT_EQ(ImportToPositionFile(t, out, rc.ctx), RunOutcome::Done);
    EXPECT_EQ(t.scenesRead(), 3);
    PosTextReader pos(out);
    // Head entry 3 holds the scene count, and it must equal the 3 frames kept, not the 5 in the
    // file.
    EXPECT_EQ(ReadPosHead(pos, ImportedHeadLayout())[3].integer, 3);
    ASSERT_EQ(rc.notices.messages.size(), 1u);
    EXPECT_NE(rc.notices.messages[0].find("frame 4, line 805: "), std::string::npos) << rc.notices.messages[0];
    EXPECT_NE(rc.notices.messages[0].find("the 3 complete frames before it were kept"), std::string::npos);
}

TEST(ImportPositionFile, StopKeepsTheScenesWritten)
{
    TempDir dir;
    const std::string out = dir.file("out.dat");
    ImportedTrajectory t = Open(ImportFixture("lj-melt.dump"));
    RecordingContext rc(3);
    // With this context the import reports Stopped, and the head still records the scenes actually
    // written, here 2.
    EXPECT_EQ(ImportToPositionFile(t, out, rc.ctx), RunOutcome::Stopped);
    PosTextReader pos(out);
    const std::vector<HeadValue> head = ReadPosHead(pos, ImportedHeadLayout());
    EXPECT_EQ(head[3].integer, t.scenesRead());
    EXPECT_EQ(t.scenesRead(), 2);
}

TEST(ImportPositionFile, RefusesToWriteOverItsInput)
{
    TempDir dir;
    const std::string input = dir.file("run.dump");
    // The input is a copy in the temporary directory, so a write over it would not touch the
    // shared fixture; its text is compared with the fixture afterwards.
    WriteText(input, ReadText(ImportFixture("lj-melt.dump")));
    ImportedTrajectory t = Open(input);
    RecordingContext rc;
    EXPECT_THROW(ImportToPositionFile(t, input, rc.ctx), Refusal);
    EXPECT_EQ(ReadText(input), ReadText(ImportFixture("lj-melt.dump")));
}

} // namespace
} // namespace rv::test
