/*
 * Checks that ConnectQZFiles joins QZ files end to end in time: Input 2 must start at the time of
 * Input 1's last scene, that moment is written once, and the rest of Input 2 follows. Each test
 * writes the inputs through the fixtures, runs the join with a recording context and reads the
 * output back. Header mismatches are refused in a fixed order before the output exists, the region
 * becomes the box around all inputs, and the output is QZ16 only when every input is. The
 * many-input form is checked against joining two at a time, and the AsOneRun mode against
 * left-over unused records.
 */
#include "common/Errors.h"
#include "fileops/ConnectQZFiles.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace rv {
namespace {

using test::QZContent;

// Fixture with two input paths and an output path in a temporary directory, plus a recorder,
// shared by the tests of the two-file join.
class ConnectFiles : public testing::Test {
protected:
    // Times in binary fractions, so that the tests' own sums are exact.
    static TQZHeader Header(int molType, int nMol, int nBond, int nScene)
    {
        TQZHeader h = test::MakeHeader(molType, nMol, nBond, nScene);
        // Five scenes, for example, end at 1.5 + 4 * 0.25 = 2.5 exactly, so Continuation always
        // meets.
        h.Time0 = 1.5;
        h.Dt = 0.25;
        return h;
    }

    // Input 2 goes on where `first` stops, with scenes of its own.
    static QZContent Continuation(const QZContent& first, int nScene)
    {
        TQZHeader h = first.header;
        h.NScene = nScene;
        // Starts at the time of first's last scene; eleven scenes of 0.5 from 0 give 0 + 10 * 0.5
        // = 5.0.
        h.Time0 = first.header.Time0 + (first.header.NScene - 1) * first.header.Dt;
        QZContent c = test::PatternContent(first.width, h);
        for (int k = 1; k <= nScene; ++k)
            c.scenes[k - 1] = test::PatternScene(h, 100 + k);
        return c;
    }

    // The run is refused with `message` and the existing output keeps its bytes.
    void ExpectRefused(const QZContent& in1, const QZContent& in2, const std::string& message)
    {
        test::WriteQZ(a, in1);
        test::WriteQZ(b, in2);
        // Known text in the output lets the check below catch any write to it.
        test::WriteText(out, "left alone");
        test::RecordingContext refused;
        try {
            ConnectQZFiles({a, b, out}, refused.ctx);
            ADD_FAILURE() << "not refused, wanted " << message;
        } catch (const Refusal& e) {
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_EQ(test::ReadText(out), "left alone");
        // A refused run must not start its progress display.
        EXPECT_TRUE(refused.progress.captions.empty());
    }

    test::TempDir dir;
    std::string a = dir.file("a.qz");
    std::string b = dir.file("b.qz");
    std::string out = dir.file("out.qz");
    test::RecordingContext rec;
};

TEST_F(ConnectFiles, OutputHoldsInput1ThenInput2WithoutItsFirstScene)
{
    TQZHeader h = Header(3, 2, 2, 11);
    h.Time0 = 0;
    h.Dt = 0.5;
    const QZContent in1 = test::PatternContent(QZWidth::QZ32, h);
    const QZContent in2 = Continuation(in1, 4);
    ASSERT_EQ(in2.header.Time0, 5.0);
    test::WriteQZ(a, in1);
    test::WriteQZ(b, in2);

    ASSERT_EQ(ConnectQZFiles({a, b, out}, rec.ctx), RunOutcome::Done);
    QZContent want = in1;
    // 11 + 4 - 1 scenes: Input 2's first scene is the moment of Input 1's last and is dropped.
    want.header.NScene = 14;
    want.scenes.insert(want.scenes.end(), in2.scenes.begin() + 1, in2.scenes.end());
    EXPECT_EQ(test::ReadQZ(out), want);

    EXPECT_EQ(rec.progress.captions, std::vector<std::string>{"Now connecting QZ..."});
    // One position before scene 1 and one per written scene, 15 in all; after Input 1's eleven
    // scenes it is 1100 / 14, truncated to 78.
    EXPECT_EQ(rec.progress.positions.size(), 15u);
    EXPECT_EQ(rec.progress.positions[11], 11 * 100 / 14);  // the end of Input 1
    EXPECT_EQ(rec.progress.positions.back(), 100);
    EXPECT_EQ(rec.shell.opened, std::vector<std::string>{out});
}

TEST_F(ConnectFiles, Input2OfOneSceneGivesInput1UnderTheJoinedRegion)
{
    const QZContent in1 = test::PatternContent(QZWidth::QZ16, Header(1, 3, 1, 5));
    QZContent in2 = Continuation(in1, 1);
    // Only Input 2's region changes; with one scene the output holds Input 1's scenes alone, but
    // the header takes the joined region.
    in2.header.Vly2 = 99;
    test::WriteQZ(a, in1);
    test::WriteQZ(b, in2);

    ASSERT_EQ(ConnectQZFiles({a, b, out}, rec.ctx), RunOutcome::Done);
    QZContent want = in1;
    want.header.Vly2 = 99;
    EXPECT_EQ(test::ReadQZ(out), want);
}

// The times must meet exactly: Time0 of Input 2 is the time of Input 1's last
// scene as a file starting there stores it (the product and the sum each
// rounded to a 64-bit significand, then the sum to double).
TEST_F(ConnectFiles, TimesMeetOnlyExactly)
{
    // time2 is Input 2's Time0, and meets says whether the join must accept it.
    struct Case {
        double time0, dt;
        int nScene;
        double time2;
        bool meets;
    } cases[] = {
        {0, 0.5, 11, 5.0, true},
        {0, 0.005, 201, 1.0, true},   // 200 x 0.005 is not 1 with a 64-bit significand, but is once stored
        {10, 0.1, 38, 13.700000000000001, true},
        {10, 0.1, 38, 13.7, false},  // Time0 + 37 x Dt in double arithmetic
        {0.3, 0.2, 4, 0.9, true},     // 0.3 + 3 x 0.2 is 0.9 only when not rounded to double between
        {0.3, 0.2, 4, 0.90000000000000013, false},
        {2.5, 0.25, 1, 2.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time0 << " + " << c.nScene - 1 << " x " << c.dt << " vs " << c.time2);
        TQZHeader h1 = Header(0, 2, 0, c.nScene);
        h1.Time0 = c.time0;
        h1.Dt = c.dt;
        TQZHeader h2 = h1;
        // Input 2 has two scenes, so a join that meets gives nScene + 1 scenes.
        h2.NScene = 2;
        h2.Time0 = c.time2;
        const QZContent in1 = test::PatternContent(QZWidth::QZ32, h1);
        const QZContent in2 = test::PatternContent(QZWidth::QZ32, h2);
        if (c.meets) {
            test::WriteQZ(a, in1);
            test::WriteQZ(b, in2);
            EXPECT_EQ(ConnectQZFiles({a, b, out}, rec.ctx), RunOutcome::Done);
            EXPECT_EQ(test::ReadQZ(out).header.NScene, c.nScene + 1);
        } else {
            ExpectRefused(in1, in2, "Time is discontinuous!");
        }
    }
}

// Every refusal comes before the output exists; the first failing test is the one reported.
TEST_F(ConnectFiles, HeaderTestsInTheirOrder)
{
    // Input 1 has MolType 2, three molecules, one bond and four scenes.
    const QZContent in1 = test::PatternContent(QZWidth::QZ32, Header(2, 3, 1, 4));
    struct Case {
        const char* what;
        void (*change)(TQZHeader&);
        bool lastSizeDiffers;
        std::string message;
    } cases[] = {
        {"MolType and NMol", [](TQZHeader& h) { h.MolType = 1, h.NMol = 6; }, false, "MolType is different!"},
        {"NMol and Dt", [](TQZHeader& h) { h.NMol = 4, h.Dt *= 2; }, false, "NMol is different!"},
        {"NBond and Time0", [](TQZHeader& h) { h.NBond = 2, h.Time0 += 1; }, true, "NBond is different!"},
        {"Time0 and Dt", [](TQZHeader& h) { h.Time0 += 1, h.Dt *= 2; }, true, "Time is discontinuous!"},
        {"Dt", [](TQZHeader& h) { h.Dt *= 2; }, true, "Dt is different!"},
        {"last size", [](TQZHeader&) {}, true, "Size is different!"},
    };
    // Each case changes two fields, and the expected message names the one tested first; the order
    // is MolType, NMol, NBond, time, Dt, then the last size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQZHeader h2 = Continuation(in1, 3).header;
        c.change(h2);
        QZContent in2 = test::PatternContent(QZWidth::QZ32, h2);
        if (c.lastSizeDiffers)
            in2.sizes.back() += 0.5;
        ExpectRefused(in1, in2, c.message);
    }
    // The output is removed so that the empty-input case can show it is not created.
    std::filesystem::remove(out);
    // An Input 2 with no scenes is refused outright.
    QZContent empty2 = Continuation(in1, 0);
    test::WriteQZ(b, empty2);
    EXPECT_THROW(ConnectQZFiles({a, b, out}, rec.ctx), Refusal);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ConnectFiles, RegionIsTheBoxOfBoth)
{
    QZContent in1 = test::PatternContent(QZWidth::QZ32, Header(1, 2, 0, 2));
    in1.header.Vlx1 = 0, in1.header.Vlx2 = 10;
    in1.header.Vly1 = -5, in1.header.Vly2 = 5;
    in1.header.Vlz1 = 1, in1.header.Vlz2 = 2;
    QZContent in2 = Continuation(in1, 2);
    in2.header.Vlx1 = -2, in2.header.Vlx2 = 8;
    in2.header.Vly1 = -1, in2.header.Vly2 = 7;
    in2.header.Vlz1 = 1, in2.header.Vlz2 = 2;
    test::WriteQZ(a, in1);
    test::WriteQZ(b, in2);
    ASSERT_EQ(ConnectQZFiles({a, b, out}, rec.ctx), RunOutcome::Done);
    const TQZHeader h = test::ReadQZ(out).header;
    // x spans -2 to 10, y -5 to 7, and z stays 1 to 2: each wall is the farther of the two
    // inputs'.
    EXPECT_EQ((std::array{h.Vlx1, h.Vlx2, h.Vly1, h.Vly2, h.Vlz1, h.Vlz2}), (std::array{-2.0, 10.0, -5.0, 7.0, 1.0, 2.0}));
}

TEST_F(ConnectFiles, OutputIsQZ16OnlyWhenBothInputsAre)
{
    const struct {
        QZWidth w1, w2, want;
    } cases[] = {
        {QZWidth::QZ16, QZWidth::QZ16, QZWidth::QZ16},
        {QZWidth::QZ16, QZWidth::QZ32, QZWidth::QZ32},
        {QZWidth::QZ32, QZWidth::QZ16, QZWidth::QZ32},
        {QZWidth::QZ32, QZWidth::QZ32, QZWidth::QZ32},
    };
    for (const auto& c : cases) {
        QZContent in1 = test::PatternContent(c.w1, Header(2, 2, 2, 3));
        QZContent in2 = Continuation(in1, 3);
        in2.width = c.w2;
        test::WriteQZ(a, in1);
        test::WriteQZ(b, in2);
        ASSERT_EQ(ConnectQZFiles({a, b, out}, rec.ctx), RunOutcome::Done);
        const QZContent got = test::ReadQZ(out);
        EXPECT_EQ(got.width, c.want);
        // Input 2's last scene comes through unchanged whatever either width.
        EXPECT_EQ(got.scenes.back(), in2.scenes.back());  // each input read in its own width
    }
}

TEST_F(ConnectFiles, JoinedSceneCountBeyondQZ16IsRefusedBeforeTheOutputExists)
{
    // Scenes without atoms or bonds take no bytes, so the counts come cheap.
    TQZHeader h = Header(1, 0, 0, 40000);
    // With Dt 1 the times stay exact; the join would hold 40000 + 30000 - 1 = 69999 scenes.
    h.Dt = 1;
    const QZContent in1 = test::PatternContent(QZWidth::QZ16, h);
    const QZContent in2 = Continuation(in1, 30000);
    test::WriteQZ(a, in1);
    test::WriteQZ(b, in2);
    EXPECT_THROW(ConnectQZFiles({a, b, out}, rec.ctx), Refusal);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ConnectFiles, StopInInput2sScenesLeavesAValidShorterFile)
{
    const QZContent in1 = test::PatternContent(QZWidth::QZ32, Header(1, 2, 1, 3));
    const QZContent in2 = Continuation(in1, 4);
    test::WriteQZ(a, in1);
    test::WriteQZ(b, in2);
    // With this context the run stops after four written scenes: Input 1's three and Input 2's
    // second, its first being dropped.
    test::RecordingContext stopping(5);
    EXPECT_EQ(ConnectQZFiles({a, b, out}, stopping.ctx), RunOutcome::Stopped);
    const QZContent got = test::ReadQZ(out);
    ASSERT_EQ(got.header.NScene, 4);
    EXPECT_EQ(got.scenes[3], in2.scenes[1]);
    // A stopped run does not open the output in the shell.
    EXPECT_TRUE(stopping.shell.opened.empty());
}

TEST_F(ConnectFiles, PathsAreCheckedBeforeAnyOutput)
{
    test::WriteQZ(a, test::PatternContent(QZWidth::QZ32, Header(1, 2, 1, 3)));
    test::WriteText(b, "no QZ here");
    // An empty path for Input 2 ends the run with Nothing rather than a refusal.
    EXPECT_EQ(ConnectQZFiles({a, "", out}, rec.ctx), RunOutcome::Nothing);
    try {
        ConnectQZFiles({a, b, out}, rec.ctx);
        FAIL();
    } catch (const Refusal& e) {
        // The refusal names the offending path.
        EXPECT_EQ(std::string(e.what()), b + " is not QZ file!");
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    const auto original = test::ReadBytes(a);
    // Joining a file onto itself into itself is refused, and the file keeps its bytes.
    EXPECT_THROW(ConnectQZFiles({a, a, a}, rec.ctx), Refusal);
    EXPECT_EQ(test::ReadBytes(a), original);
}

} // namespace
} // namespace rv

namespace rv {
namespace {

// Three stretches joined at once are the file of joining them two at a time;
// a third input that does not go on is refused before the output exists.
TEST(ConnectManyFiles, SameAsJoiningTwoAtATime)
{
    test::TempDir dir;
    TQZHeader h = test::MakeHeader(2, 3, 2, 4);
    h.Time0 = 1.0;
    h.Dt = 0.25;
    std::vector<std::string> inputs;
    // Three parts of 4, 3 and 4 scenes in QZ16, QZ32 and QZ16. Each starts at the previous part's
    // last time, 1.0, 1.75 and 2.25, with Vlx1 0, -1 and -2.
    for (int i = 0; i < 3; ++i) {
        QZContent part = test::PatternContent(i == 1 ? QZWidth::QZ32 : QZWidth::QZ16, h);
        for (int k = 1; k <= h.NScene; ++k)
            part.scenes[k - 1] = test::PatternScene(h, 10 * i + k);
        part.header.Vlx1 = -i;
        inputs.push_back(dir.file(fmt::format("part{}.qz", i)));
        test::WriteQZ(inputs.back(), part);
        // Time0 advances by the scene count of the part just written, before NScene is set for the
        // next part.
        h.Time0 += (h.NScene - 1) * h.Dt;
        h.NScene = 3 + i;
    }
    test::RecordingContext pairwise, atOnce;
    ASSERT_EQ(ConnectQZFiles({inputs[0], inputs[1], dir.file("ab.qz")}, pairwise.ctx), RunOutcome::Done);
    ASSERT_EQ(ConnectQZFiles({dir.file("ab.qz"), inputs[2], dir.file("abc.qz")}, pairwise.ctx), RunOutcome::Done);
    ASSERT_EQ(ConnectQZFiles(inputs, dir.file("all.qz"), atOnce.ctx), RunOutcome::Done);
    EXPECT_EQ(test::ReadBytes(dir.file("all.qz")), test::ReadBytes(dir.file("abc.qz")));
    // 4 + 3 + 4 scenes, less the two dropped at the joins.
    EXPECT_EQ(test::ReadQZ(dir.file("all.qz")).header.NScene, 4 + 3 + 4 - 2);
    EXPECT_EQ(atOnce.progress.positions.back(), 100);

    // With parts 1 and 2 swapped, the second input starts at 2.25 where the first ends at 1.75.
    std::swap(inputs[1], inputs[2]);
    try {
        ConnectQZFiles(inputs, dir.file("none.qz"), atOnce.ctx);
        ADD_FAILURE() << "not refused";
    } catch (const Refusal& e) {
        EXPECT_STREQ(e.what(), "Time is discontinuous!");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.qz")));
}

// Unused records of a later input that it has not filled itself take the
// atom numbers of the scene where it begins; once filled, they are its own.
TEST(ConnectManyFiles, UnusedRecordsAsOneRun)
{
    test::TempDir dir;
    TQZHeader h = test::MakeHeader(0, 4, 3, 2);
    h.Time0 = 0;
    h.Dt = 0.5;
    // Scenes of four default atoms; only the bonds differ.
    const auto scene = [](std::vector<TBondRecord> bonds) {
        return test::SceneData{std::vector<TAtomRecord>(4), std::move(bonds)};
    };
    constexpr std::uint8_t U = UnusedBondColor;
    QZContent first{QZWidth::QZ32, h, {1.0, 1.0, 1.0, 1.0}, {}};
    first.scenes = {scene({{120, 1, 2}, {120, 1, 3}, {120, 2, 3}}), scene({{120, 1, 4}, {U, 1, 3}, {U, 2, 3}})};
    QZContent second = first;
    // 0 + 0.5, the time of first's second and last scene.
    second.header.Time0 = h.Time0 + h.Dt;
    second.header.NScene = 3;
    second.scenes = {scene({{120, 1, 4}, {U, 0, 0}, {U, 0, 0}}), scene({{120, 3, 4}, {120, 2, 4}, {U, 0, 0}}),
                     scene({{U, 3, 4}, {U, 2, 4}, {U, 0, 0}})};
    test::WriteQZ(dir.file("1.qz"), first);
    test::WriteQZ(dir.file("2.qz"), second);
    test::RecordingContext rec;
    ASSERT_EQ(ConnectQZFiles({dir.file("1.qz"), dir.file("2.qz")}, dir.file("out.qz"), rec.ctx, UnusedBonds::AsOneRun),
              RunOutcome::Done);
    const QZContent out = test::ReadQZ(dir.file("out.qz"));
    ASSERT_EQ(out.scenes.size(), 4u);
    // Output scene 2 is second's scene 1: its two filled records stay, and the third, which second
    // has never filled, takes 2-3 from first's last scene.
    EXPECT_EQ(out.scenes[2].bonds, (std::vector<TBondRecord>{{120, 3, 4}, {120, 2, 4}, {U, 2, 3}}));
    // Records 1 and 2 were filled in second's scene 1, so their unused numbers 3-4 and 2-4 stay,
    // while record 3 still carries 2-3.
    EXPECT_EQ(out.scenes[3].bonds, (std::vector<TBondRecord>{{U, 3, 4}, {U, 2, 4}, {U, 2, 3}}));
}

} // namespace
} // namespace rv
