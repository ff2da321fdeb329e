/*
 * Runs PickUpScenes from a written QZ file to an output file, then reads the output back and
 * compares it with the input's scenes. The fixture's dialog records the header it was shown and
 * answers with From, To and Step texts. The run keeps scenes From, From + Step and so on, never
 * past To, and scales the header's times to match. A RecordingContext collects progress and shell
 * openings and can stop the run. Bad ranges, a cancelled dialog and inputs that never reach the
 * dialog must leave no new output.
 */
#include "common/Errors.h"
#include "fileops/PickUpScenes.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rv {
namespace {

using test::QZContent;

class PickScenes : public testing::Test {
protected:
    // A dialog closed with OK on the given texts; remembers the header it was shown for.
    SceneRangeDialog Ok(std::string from, std::string to, std::string step)
    {
        // The texts are captured by value, so every call gives the same answer; `this` is captured
        // only to record the header.
        return [this, texts = SceneRangeTexts{from, to, step}](const TQZHeader& h) {
            shownFor = h;
            return std::optional<SceneRangeTexts>(texts);
        };
    }

    test::TempDir dir;
    std::string in = dir.file("in.qz");
    std::string out = dir.file("out.qz");
    test::RecordingContext rec;
    TQZHeader shownFor;
};

// Step need not land on To: 4 to 9 by 2 keeps 4, 6 and 8, and a Step past To keeps From alone. In
// every case Dt is multiplied by Step and the sizes are copied unchanged.
TEST_F(PickScenes, PicksEveryStepthSceneFromFromUpToTo)
{
    const struct {
        int from, to, step;
        std::vector<int> scenes;
    } cases[] = {
        {1, 10, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {2, 10, 3, {2, 5, 8}},
        {4, 9, 2, {4, 6, 8}},
        {3, 9, 2, {3, 5, 7, 9}},
        {5, 5, 1, {5}},
        {5, 5, 7, {5}},
        {1, 10, 20, {1}},
    };
    for (QZWidth width : {QZWidth::QZ16, QZWidth::QZ32}) {
        const QZContent input = test::PatternContent(width, test::MakeHeader(2, 3, 2, 10));
        test::WriteQZ(in, input);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "From " << c.from << " To " << c.to << " Step " << c.step);
            ASSERT_EQ(PickUpScenes({in, "", out}, Ok(std::to_string(c.from), std::to_string(c.to), std::to_string(c.step)),
                                   rec.ctx),
                      RunOutcome::Done);
            const QZContent got = test::ReadQZ(out);
            EXPECT_EQ(got.width, width);
            EXPECT_EQ(got.header.NScene, static_cast<int>(c.scenes.size()));
            EXPECT_EQ(got.header.Dt, input.header.Dt * c.step);
            EXPECT_EQ(got.sizes, input.sizes);
            std::vector<test::SceneData> want;
            for (int k : c.scenes)
                want.push_back(input.scenes[k - 1]);
            EXPECT_EQ(got.scenes, want);
        }
        EXPECT_EQ(shownFor, input.header);
    }
}

TEST_F(PickScenes, AllScenesStepOneGiveTheInputByteForByte)
{
    for (QZWidth width : {QZWidth::QZ16, QZWidth::QZ32}) {
        test::MakeQZFile(in, width, test::MakeHeader(3, 2, 1, 10));
        // Scenes 1 to NScene with Step 1 change nothing, so the output equals the input in every
        // byte.
        ASSERT_EQ(PickUpScenes({in, "", out}, Ok("1", "10", "1"), rec.ctx), RunOutcome::Done);
        EXPECT_EQ(test::ReadBytes(out), test::ReadBytes(in));
    }
    EXPECT_EQ(rec.shell.opened.back(), out);
}

// Time0 + (From - 1) x Dt and Dt x Step with a 64-bit significand, rounded once to double.
TEST_F(PickScenes, TimesOfThePickedFile)
{
    const struct {
        double time0, dt;
        int from, step;
        double wantTime0, wantDt;
    } cases[] = {
        {5.5, 0.5, 2, 3, 6.0, 1.5},
        {5.5, 0.5, 5, 1, 7.5, 0.5},
        {0.3, 0.2, 4, 1, 0.9, 0.2},  // in double arithmetic 0.3 + 3 x 0.2 is 0.90000000000000013
        {0.0, 0.1, 1, 3, 0.0, 0.30000000000000004},
        {0.0, 0.005, 1, 6835, 0.0, 34.174999999999997},  // in double arithmetic 34.175000000000004
    };
    for (const auto& c : cases) {
        TQZHeader h = test::MakeHeader(1, 2, 0, 10);
        h.Time0 = c.time0;
        h.Dt = c.dt;
        test::MakeQZFile(in, QZWidth::QZ32, h);
        ASSERT_EQ(PickUpScenes({in, "", out}, Ok(std::to_string(c.from), "10", std::to_string(c.step)), rec.ctx),
                  RunOutcome::Done);
        const TQZHeader got = test::ReadQZ(out).header;
        EXPECT_EQ(got.Time0, c.wantTime0) << "From " << c.from;
        EXPECT_EQ(got.Dt, c.wantDt) << "Step " << c.step;
    }
}

TEST_F(PickScenes, BarRunsOverTheSkippedAndThePickedScenes)
{
    test::MakeQZFile(in, QZWidth::QZ32, test::MakeHeader(1, 2, 1, 10));
    // With To 9, the skipped scenes 1 and 2 give 0, 11 and 22 for m = 0 to 2. The picked scenes 3,
    // 5, 7 and 9 use From / Step = 1 in integer division, so 2 x 1 x 100 / 9 gives 22, followed by
    // 44, 66 and 88.
    ASSERT_EQ(PickUpScenes({in, "", out}, Ok("3", "9", "2"), rec.ctx), RunOutcome::Done);
    EXPECT_EQ(rec.progress.captions, std::vector<std::string>{"Now picking up scenes from QZ..."});
    // Skipping m x 100 / To; picking Step x (From / Step + m - 1) x 100 / To.
    EXPECT_EQ(rec.progress.positions, (std::vector<int>{0, 11, 22, 22, 44, 66, 88}));
}

TEST_F(PickScenes, StopLeavesThePickedScenesSoFar)
{
    const QZContent input = test::PatternContent(QZWidth::QZ32, test::MakeHeader(1, 2, 1, 10));
    test::WriteQZ(in, input);
    test::RecordingContext stopping(5);  // two skipped, two picked
    EXPECT_EQ(PickUpScenes({in, "", out}, Ok("3", "9", "2"), stopping.ctx), RunOutcome::Stopped);
    const QZContent got = test::ReadQZ(out);
    // Scenes 3 and 5 are indices 2 and 4 counting from zero.
    EXPECT_EQ(got.scenes, (std::vector<test::SceneData>{input.scenes[2], input.scenes[4]}));
    EXPECT_TRUE(stopping.shell.opened.empty());
}

// Only 1 <= From <= To <= NScene with Step >= 1 is taken; the texts are
// converted From, To, Step in that order. Nothing is written otherwise.
TEST_F(PickScenes, BadRangesAreRefusedBeforeTheOutputExists)
{
    // The texts '9 ' with a trailing space and '' are refused as integers. For 'a', 'b', 'c' the
    // message names 'a', and for '2', '9 ', 'c' it names '9 ', so To is converted before Step.
    const struct {
        const char *from, *to, *step;
        std::string message;
    } cases[] = {
        {"0", "10", "1", "From 0 is below 1!"},
        {"1", "11", "1", "To 11 is more than NScene 10!"},
        {"6", "5", "1", "From 6 is more than To 5!"},
        {"1", "10", "0", "Step 0 is below 1!"},
        {"1", "10", "-2", "Step -2 is below 1!"},
        {"a", "b", "c", "'a' is not a valid integer value"},
        {"2", "9 ", "c", "'9 ' is not a valid integer value"},
        {"2", "9", "", "'' is not a valid integer value"},
    };
    test::MakeQZFile(in, QZWidth::QZ32, test::MakeHeader(1, 2, 1, 10));
    test::WriteText(out, "left alone");
    for (const auto& c : cases) {
        try {
            PickUpScenes({in, "", out}, Ok(c.from, c.to, c.step), rec.ctx);
            ADD_FAILURE() << "not refused: " << c.message;
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(test::ReadText(out), "left alone");
    EXPECT_TRUE(rec.progress.captions.empty());
}

TEST_F(PickScenes, CancelledDialogCreatesNothing)
{
    test::MakeQZFile(in, QZWidth::QZ32, test::MakeHeader(1, 2, 1, 10));
    bool asked = false;
    const SceneRangeDialog cancel = [&](const TQZHeader&) {
        asked = true;
        return std::optional<SceneRangeTexts>();
    };
    // The dialog is asked, and cancelling it returns Nothing with no output file created.
    EXPECT_EQ(PickUpScenes({in, "", out}, cancel, rec.ctx), RunOutcome::Nothing);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(std::filesystem::exists(out));

    // Not a QZ file, or no output field: the dialog is never shown.
    asked = false;
    test::WriteText(dir.file("text.dat"), "1 2 3\n");
    // Text input throws Refusal, and an empty output path returns Nothing.
    EXPECT_THROW(PickUpScenes({dir.file("text.dat"), "", out}, cancel, rec.ctx), Refusal);
    EXPECT_EQ(PickUpScenes({in, "", ""}, cancel, rec.ctx), RunOutcome::Nothing);
    EXPECT_FALSE(asked);
}

} // namespace
} // namespace rv
