/*
 * Tests ConvertQZWidth, which rewrites a QZ file at the other coordinate width. The tests cover
 * round trips, a stop requested by the context, truncated input, values QZ16 cannot hold, refusals
 * and a file with no scenes. Each test runs the conversion on paths in a temporary directory and
 * gets back a RunOutcome or a thrown error. A RecordingContext captures progress captions,
 * positions and ends, and the paths handed to the shell to open. The tests then check those
 * records and the bytes left on disk.
 */
#include "common/Errors.h"
#include "fileops/ConvertQZWidth.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZWriter.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rv {
namespace {

class ConvertWidth : public testing::Test {
protected:
    // The directory is declared first because the three path members below are initialised from
    // it, in declaration order.
    test::TempDir dir;
    std::string in = dir.file("in.qz");
    std::string mid = dir.file("mid.qz");
    std::string out = dir.file("out.qz");
    test::RecordingContext rec;
};

TEST_F(ConvertWidth, RoundTripsAreByteIdentical)
{
    const TQZHeader h = test::MakeHeader(3, 4, 2, 3);
    // The same recorder is shared by all four conversions in this loop, so the checks after it
    // look at the last caption and the last opened path.
    for (QZWidth width : {QZWidth::QZ16, QZWidth::QZ32}) {
        test::MakeQZFile(in, width, h);
        ASSERT_EQ(ConvertQZWidth({in, "", mid}, rec.ctx), RunOutcome::Done);
        ASSERT_EQ(ConvertQZWidth({mid, "", out}, rec.ctx), RunOutcome::Done);
        // Two conversions return to the starting width, so the output must equal the input byte
        // for byte, while mid must hold the other width.
        EXPECT_EQ(test::ReadBytes(out), test::ReadBytes(in));
        EXPECT_NE(QZReader(mid).width(), width);
    }
    EXPECT_EQ(rec.progress.captions.back(), "Now converting QZ...");
    // Positions are those the shared recorder holds after all four runs, compared as one whole
    // list.
    EXPECT_EQ(rec.progress.positions, (std::vector<int>{0, 33, 66, 100}));
    EXPECT_EQ(rec.shell.opened.back(), out);
}

// The context built with k asks for a stop before step k, so the partial output should keep k - 1
// complete scenes.
TEST_F(ConvertWidth, StopBeforeStepKKeepsKMinusOneScenes)
{
    const TQZHeader h = test::MakeHeader(1, 5, 2, 10);
    test::MakeQZFile(in, QZWidth::QZ32, h);
    for (int k : {1, 4, 10}) {
        test::RecordingContext stopping(k);
        EXPECT_EQ(ConvertQZWidth({in, "", out}, stopping.ctx), RunOutcome::Stopped);
        // A stopped run never opens its output, yet ends progress exactly once.
        EXPECT_TRUE(stopping.shell.opened.empty());
        EXPECT_EQ(stopping.progress.ends, 1);
        if (k == 1) {
            // For k = 1 no scene was finished, so no output file may exist at all.
            EXPECT_FALSE(std::filesystem::exists(out)) << "no file without a complete scene";
            continue;
        }
        QZReader result(out);
        EXPECT_EQ(result.header().NScene, k - 1);
        // The input is QZ32, so the partial output is QZ16 and its size must match the QZ16 layout
        // for its own scene count, with no half-written scene.
        EXPECT_EQ(std::filesystem::file_size(out),
                  static_cast<std::uintmax_t>(CompleteFileBytes(result.header(), QZWidth::QZ16)));
    }
}

TEST_F(ConvertWidth, TruncatedInputIsReportedAndLeavesValidOutput)
{
    const TQZHeader h = test::MakeHeader(2, 3, 1, 6);
    test::MakeQZFile(in, QZWidth::QZ16, h);
    auto bytes = test::ReadBytes(in);
    // The file is cut to three whole scenes plus one byte, so scene 4 is the first incomplete one.
    bytes.resize(FileBytesBeforeScenes(h, QZWidth::QZ16) + 3 * SceneBytes(h, QZWidth::QZ16) + 1);
    test::WriteBytes(in, bytes);

    try {
        ConvertQZWidth({in, "", out}, rec.ctx);
        FAIL();
    } catch (const FileError& e) {
        // The message must name scene 4, the scene that could not be read.
        EXPECT_NE(std::string(e.what()).find("scene 4"), std::string::npos) << e.what();
    }
    QZReader result(out);
    // The three complete scenes survive at QZ32, the width opposite the QZ16 input.
    EXPECT_EQ(result.header().NScene, 3);
    EXPECT_EQ(std::filesystem::file_size(out), static_cast<std::uintmax_t>(CompleteFileBytes(result.header(), QZWidth::QZ32)));
    EXPECT_TRUE(rec.shell.opened.empty());
}

TEST_F(ConvertWidth, CoordinateBeyondQZ16IsRefusedNamingIt)
{
    TQZHeader h = test::MakeHeader(1, 1, 0, 2);
    {
        QZWriter writer(in, QZWidth::QZ32);
        writer.writeHeader(h);
        writer.writeSizes(std::vector<double>{1.0});
        // 32767 is the largest signed 16-bit value and 32768 one past it, so only the second scene
        // fails to convert.
        const TAtomRecord fits{1, 32767, 0, 0}, beyond{1, 32768, 0, 0};
        writer.writeScene({&fits, 1}, {});
        writer.writeScene({&beyond, 1}, {});
        writer.finish();
    }
    try {
        ConvertQZWidth({in, "", out}, rec.ctx);
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_NE(std::string(e.what()).find("32768"), std::string::npos) << e.what();
    }
    // The scene written before the refusal stays in the output.
    EXPECT_EQ(QZReader(out).header().NScene, 1);

    h.NMol = 70000;  // a count QZ16 cannot hold: refused before the output exists
    // The comma expression sets NScene to 0 and then passes the modified header.
    test::MakeQZFile(in, QZWidth::QZ32, (h.NScene = 0, h));
    // The output is removed so that the existence check below reflects only this call.
    std::filesystem::remove(out);
    EXPECT_THROW(ConvertQZWidth({in, "", out}, rec.ctx), Refusal);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ConvertWidth, RefusalsTouchNoFile)
{
    test::MakeQZFile(in, QZWidth::QZ32, test::MakeHeader(1, 2, 1, 2));
    const auto original = test::ReadBytes(in);

    // The output names the input, directly or through another spelling.
    EXPECT_THROW(ConvertQZWidth({in, "", in}, rec.ctx), Refusal);
    // The output path reaches the input through a different spelling, and it must still be
    // recognised as the same file.
    EXPECT_THROW(ConvertQZWidth({in, "", dir.file("./in.qz")}, rec.ctx), Refusal);
    EXPECT_EQ(test::ReadBytes(in), original);

    // Empty fields: nothing at all happens.
    EXPECT_EQ(ConvertQZWidth({in, "", ""}, rec.ctx), RunOutcome::Nothing);
    // An empty output or an empty input returns Nothing rather than throwing.
    EXPECT_EQ(ConvertQZWidth({"", "", out}, rec.ctx), RunOutcome::Nothing);

    // Not a QZ file: the message names the path as typed.
    test::WriteText(dir.file("text.dat"), "100\n20\n");
    // A text file and a path that does not exist get the same refusal text.
    for (const std::string& bad : {dir.file("text.dat"), dir.file("missing.qz")}) {
        try {
            ConvertQZWidth({bad, "", out}, rec.ctx);
            FAIL();
        } catch (const Refusal& e) {
            EXPECT_EQ(std::string(e.what()), bad + " is not QZ file!");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    // None of these refusals ever started progress.
    EXPECT_TRUE(rec.progress.captions.empty());
}

TEST_F(ConvertWidth, NoScenesStillGivesAnOpenedFile)
{
    test::MakeQZFile(in, QZWidth::QZ16, test::MakeHeader(0, 3, 0, 0));
    EXPECT_EQ(ConvertQZWidth({in, "", out}, rec.ctx), RunOutcome::Done);
    EXPECT_EQ(std::filesystem::file_size(out), 32u + 80 + 3 * 8);
    // Even with no scenes the run completes and opens its output, and progress records only its
    // starting position.
    EXPECT_EQ(rec.shell.opened, std::vector<std::string>{out});
    EXPECT_EQ(rec.progress.positions, std::vector<int>{0});
}

} // namespace
} // namespace rv
