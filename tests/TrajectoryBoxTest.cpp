// The box of each frame of a trajectory: which axes the readers find
// periodic (LAMMPS boundary flags, extended XYZ pbc), the region each
// scene's bonds are found in, what the user hears when the box changes or
// is open, and a Make run that bonds every scene in its own frame's box.
#include "common/Errors.h"
#include "import/ImportedTrajectory.h"
#include "import/TrajectoryFormats.h"
#include "import/TrajectorySceneSource.h"
#include "make/MakePage.h"
#include "make/MakeQZ.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace rv::test {
namespace {

constexpr std::array<bool, 3> AllPeriodic{true, true, true};

// A frame of a LAMMPS dump: "ITEM: BOX BOUNDS" + `boundaries`, the bounds
// along x, those along y and z, and the atom lines (id x y z).
struct DumpFrame {
    std::string boundaries;
    std::array<double, 2> x;
    std::string atoms;
    std::array<double, 2> yz{0, 10};
};

// The frames as a dump, 100 steps apart.
std::string Dump(const std::vector<DumpFrame>& frames)
{
    std::string text;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const DumpFrame& d = frames[f];
        text += fmt::format("ITEM: TIMESTEP\n{}\nITEM: NUMBER OF ATOMS\n{}\nITEM: BOX BOUNDS{}\n{} {}\n{} {}\n{} {}\n"
                            "ITEM: ATOMS id x y z\n{}",
                            100 * f, std::count(d.atoms.begin(), d.atoms.end(), '\n'), d.boundaries, d.x[0], d.x[1],
                            d.yz[0], d.yz[1], d.yz[0], d.yz[1], d.atoms);
    }
    return text;
}

// The first frame of `text`, or the message it was refused with.
std::variant<Frame, std::string> FirstFrame(const std::string& text)
{
    TempDir dir;
    const std::string path = dir.file("frame.txt");
    WriteText(path, text);
    try {
        Frame frame;
        EXPECT_TRUE(OpenTrajectory(path)->readFrame(frame));
        return frame;
    } catch (const FileError& e) {
        return std::string(e.what());
    }
}

void ExpectPeriodic(const std::string& text, const std::array<bool, 3>& periodic, const char* refused)
{
    const std::variant<Frame, std::string> read = FirstFrame(text);
    if (refused) {
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << "read, not refused: " << refused;
        EXPECT_NE(std::get<std::string>(read).find(refused), std::string::npos) << std::get<std::string>(read);
    } else {
        ASSERT_TRUE(std::holds_alternative<Frame>(read)) << std::get<std::string>(read);
        EXPECT_EQ(std::get<Frame>(read).periodic, periodic);
    }
}

TEST(TrajectoryBox, LammpsBoundaryFlags)
{
    const struct {
        const char* words;
        std::array<bool, 3> periodic;
        const char* refused = nullptr;
    } cases[] = {
        {" pp pp pp", AllPeriodic},
        {"", AllPeriodic},  // old dumps name no boundaries
        {" ss ss pp", {false, false, true}},  // 2-D, shrink-wrapped in the plane
        {" pp fs mm", {true, false, false}},
        {" ff sm pp", {false, false, true}},
        {" pp pq pp", {}, "'pq' in ITEM: BOX BOUNDS is no boundary"},
        {" pf pp pp", {}, "'pf' in ITEM: BOX BOUNDS is no boundary"},
        {" pp pp", {}, "ITEM: BOX BOUNDS gives 2 boundaries; a box has three."},
        {" pp pp pp pp", {}, "ITEM: BOX BOUNDS gives 4 boundaries"},
        {" xy xz yz pp pp pp", {}, "a box line of a box with tilt factors needs three numbers"},
        {" abc origin pp pp pp", {}, "the box is triclinic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        ExpectPeriodic(Dump({{c.words, {0, 10}, "1 1 2 3\n"}}), c.periodic, c.refused);
    }
}

// A box written with tilt factors that are all 0 is orthogonal.
TEST(TrajectoryBox, LammpsTiltFactors)
{
    const struct {
        const char* tilts;
        const char* refused = nullptr;
    } cases[] = {
        {"0 0.0 -0e0"},
        {"0 0.5 0", "the box is triclinic"},
        {"0 0 1e-9", "the box is triclinic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tilts);
        std::string tilts[3];
        std::istringstream(c.tilts) >> tilts[0] >> tilts[1] >> tilts[2];
        const std::variant<Frame, std::string> read =
            FirstFrame(fmt::format("ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n1\nITEM: BOX BOUNDS xy xz yz pp ff pp\n"
                                   "0 8 {}\n-1 9 {}\n0 10 {}\nITEM: ATOMS id x y z\n1 1 2 3\n",
                                   tilts[0], tilts[1], tilts[2]));
        if (c.refused) {
            ASSERT_TRUE(std::holds_alternative<std::string>(read));
            EXPECT_NE(std::get<std::string>(read).find(c.refused), std::string::npos) << std::get<std::string>(read);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<Frame>(read)) << std::get<std::string>(read);
        const Frame& frame = std::get<Frame>(read);
        EXPECT_EQ(frame.periodic, (std::array{true, false, true}));
        ASSERT_TRUE(frame.box);
        EXPECT_EQ(frame.box->lo, (std::array{0.0, -1.0, 0.0}));
        EXPECT_EQ(frame.box->hi, (std::array{8.0, 9.0, 10.0}));
    }
}

TEST(TrajectoryBox, ExtendedXyzPbc)
{
    const struct {
        const char* pbc;
        std::array<bool, 3> periodic;
        const char* refused = nullptr;
    } cases[] = {
        {"pbc=\"T T F\"", {true, true, false}},
        {"pbc=\"true False t\"", {true, false, true}},
        {"", AllPeriodic},  // no pbc: every axis of the Lattice
        {"pbc=\"T T\"", {}, "pbc=\"T T\" needs three values, each T or F."},
        {"pbc=\"T T X\"", {}, "needs three values"},
        {"pbc=\"F F F F\"", {}, "needs three values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pbc);
        ExpectPeriodic(fmt::format("1\nLattice=\"10 0 0 0 10 0 0 0 10\" Properties=species:S:1:pos:R:3 {}\nAr 1 2 3\n",
                                   c.pbc),
                       c.periodic, c.refused);
    }
    // A frame without pbc is periodic again after one with it.
    TempDir dir;
    const std::string path = dir.file("two.xyz");
    WriteText(path, "1\nLattice=\"10 0 0 0 10 0 0 0 10\" pbc=\"F F F\"\nAr 1 2 3\n"
                    "1\nLattice=\"10 0 0 0 10 0 0 0 10\"\nAr 1 2 3\n");
    auto reader = OpenTrajectory(path);
    Frame frame;
    ASSERT_TRUE(reader->readFrame(frame));
    EXPECT_EQ(frame.periodic, (std::array{false, false, false}));
    ASSERT_TRUE(reader->readFrame(frame));
    EXPECT_EQ(frame.periodic, AllPeriodic);
}

// Trajectories read from files of their own.
class ImportedBox : public testing::Test {
protected:
    ImportedTrajectory open(const std::vector<DumpFrame>& frames, const ImportOptions& options = {})
    {
        const std::string path = dir_.file(fmt::format("run-{}.dump", ++files_));
        WriteText(path, Dump(frames));
        return ImportedTrajectory(OpenTrajectory(path), options);
    }

private:
    TempDir dir_;
    int files_ = 0;
};

// Each scene's region is its own frame's box as the scene's coordinates lie
// in it. Every frame moves as the first does (its box to start at 0, or
// centred) and is scaled, so an atom that stays put stays put in the scenes
// while a shrink-wrapped box grows around it.
TEST_F(ImportedBox, EachSceneHasItsFramesRegion)
{
    ImportedTrajectory moved = open({{" ss pp pp", {2, 12}, "1 3 2 3\n"},
                                     {" ss pp pp", {1, 12}, "1 3 2 3\n"},
                                     {" pp pp ff", {-1, 12}, "1 2 2 3\n"}});
    const struct {
        double x, low, atom;
        std::array<bool, 3> periodic;
    } moves[] = {{10, 0, 1, {false, true, true}}, {11, -1, 1, {false, true, true}}, {13, -3, 0, {true, true, false}}};
    for (const auto& m : moves) {
        ASSERT_TRUE(moved.nextScene());
        const RegionSizes& r = moved.sceneRegion();
        EXPECT_EQ((std::array{r.x, r.y, r.z}), (std::array{m.x, 10.0, 10.0}));
        EXPECT_EQ(r.periodic, m.periodic);
        EXPECT_EQ(r.low, (std::array{m.low, 0.0, 0.0}));
        EXPECT_EQ(moved.scene()[0][0], m.atom);
    }

    ImportedTrajectory centred = open(
        {{" ss pp pp", {-5, 5}, "1 1 2 3\n", {-5, 5}}, {" ss pp pp", {-6, 6}, "1 2 2 3\n", {-5, 5}}}, {.scale = 10});
    ASSERT_TRUE(centred.centred());
    for (const double half : {50.0, 60.0}) {
        ASSERT_TRUE(centred.nextScene());
        EXPECT_EQ(centred.sceneRegion().x, 2 * half);
        EXPECT_EQ(centred.sceneRegion().low, (std::array{-half, -50.0, -50.0}));
    }
}

// A later frame may be flat along an open axis, but a periodic axis needs a size.
TEST_F(ImportedBox, EmptyBoxOnlyAlongAnOpenAxis)
{
    ImportedTrajectory flat = open({{" ss pp pp", {0, 10}, "1 1 2 3\n"}, {" ss pp pp", {3, 3}, "1 3 2 3\n"}});
    ASSERT_TRUE(flat.nextScene());
    ASSERT_TRUE(flat.nextScene());
    EXPECT_EQ(flat.sceneRegion().x, 0);

    ImportedTrajectory empty = open({{" pp pp pp", {0, 10}, "1 1 2 3\n"}, {" pp pp pp", {3, 3}, "1 3 2 3\n"}});
    ASSERT_TRUE(empty.nextScene());
    try {
        empty.nextScene();
        ADD_FAILURE() << "an empty periodic box was taken";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(", frame 2: the box is empty on x."), std::string::npos) << e.what();
    }
}

TEST_F(ImportedBox, NoticesSayWhereTheBondsWereFound)
{
    const std::vector<DumpFrame> frames = {{" ss pp pp", {0, 10}, "1 1 2 3\n"}, {" ss pp pp", {0, 11}, "1 1 2 3\n"}};
    const std::string changed = "The box changed during the run: x 10 to 11, y 10 to 10, z 10 to 10; ";
    const struct {
        ImportTarget target;
        std::vector<std::string> notices;
    } cases[] = {
        {ImportTarget::QZFile,
         {changed + "the bonds of each scene were found in its own frame's box, and the file's region is the first "
                    "frame's box."}},
        {ImportTarget::PositionFile,
         {changed + "the position file's head holds the first frame's box, in which a Make run of it finds the bonds "
                    "of every scene (make --from finds them in each frame's own box).",
          "is not periodic along x; a position file cannot say so, and a Make run of it finds bonds across those "
          "boundaries (make --from does not)."}},
    };
    for (const auto& c : cases) {
        ImportedTrajectory t = open(frames);
        while (t.nextScene()) {
        }
        const std::vector<std::string> notices = t.closingNotices(c.target);
        ASSERT_EQ(notices.size(), c.notices.size());
        for (std::size_t i = 0; i < notices.size(); ++i)
            EXPECT_NE(notices[i].find(c.notices[i]), std::string::npos) << notices[i];
    }
}

// The notice gives the sizes short, yet never two different ones alike.
TEST_F(ImportedBox, BoxChangeNoticeTellsTheSizesApart)
{
    const struct {
        std::array<double, 2> first, second;
        const char* said;
    } cases[] = {
        {{0, 7.779277377872857}, {0, 8.012345678}, "x 7.77928 to 8.01235, "},
        {{0, 10}, {0, 10.0000001}, "x 10 to 10.0000001, "},
        {{0, 10.0000001}, {0, 10}, "x 10 to 10.0000001, "},
        {{0, 1}, {0, 1.0000000000000002}, "x 1 to 1.0000000000000002, "},
    };
    for (const auto& c : cases) {
        ImportedTrajectory t = open({{" pp pp pp", c.first, "1 0 2 3\n"}, {" pp pp pp", c.second, "1 0 2 3\n"}});
        while (t.nextScene()) {
        }
        const std::vector<std::string> notices = t.closingNotices(ImportTarget::QZFile);
        ASSERT_EQ(notices.size(), 1u) << c.said;
        EXPECT_NE(notices[0].find(fmt::format("The box changed during the run: {}y 10 to 10, z 10 to 10; ", c.said)),
                  std::string::npos)
            << notices[0];
    }
}

// The boxes of a long run are kept in flat memory, the older ones as their
// smallest and largest sizes: an early frame still counts.
TEST_F(ImportedBox, BoxChangeNoticeRemembersEveryFrameOfALongRun)
{
    std::vector<DumpFrame> frames(70'000, DumpFrame{" pp pp pp", {0, 10}, "1 0 2 3\n"});
    frames[1].x = {0, 9};
    frames.back().x = {0, 11};
    ImportedTrajectory t = open(frames);
    int scenes = 0;
    while (t.nextScene())
        ++scenes;
    EXPECT_EQ(scenes, 70'000);
    const std::vector<std::string> notices = t.closingNotices(ImportTarget::QZFile);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("The box changed during the run: x 9 to 11, y 10 to 10, z 10 to 10; "), std::string::npos)
        << notices[0];
}

// Two atoms 0.7 apart across the x face of a box of 10, bonded below 1.0:
// not in a box of 12, not when x is open, and again in a periodic box of 10.
// Every scene is bonded in its own frame's box, on one thread or several.
TEST(TrajectoryBox, MakeRunBondsEachSceneInItsFramesBox)
{
    const std::string atoms = "1 0.2 5 5\n2 9.5 5 5\n";
    const std::string text = Dump({{" pp pp pp", {0, 10}, atoms},
                                   {" pp pp pp", {0, 12}, atoms},
                                   {" ss pp pp", {0, 10}, atoms},
                                   {" pp pp pp", {0, 10}, atoms}});
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        TempDir dir;
        const std::string dump = dir.file("run.dump");
        WriteText(dump, text);
        ImportedTrajectory t(OpenTrajectory(dump), {});
        MakePage page;
        page.setText(MakeField::PosFile, dump);
        page.takeHead(t.headValues(4));
        page.setText(MakeField::NBond, "2");
        page.setText(MakeField::BondLength11, "1.0");
        page.setText(MakeField::QZFile, dir.file("run.qz"));
        MakeInputs inputs = page.inputs();
        inputs.threads = threads;
        TrajectorySceneSource source(t);
        RecordingContext context;
        MakeQZ(inputs, page.defaultColor(), context.ctx, source);

        const QZContent qz = ReadQZ(dir.file("run.qz"));
        ASSERT_EQ(qz.scenes.size(), 4u);
        std::vector<bool> bonded;
        for (const SceneData& scene : qz.scenes)
            bonded.push_back(scene.bonds[0].Color != UnusedBondColor);
        EXPECT_EQ(bonded, (std::vector{true, false, false, true}));
    }
}

} // namespace
} // namespace rv::test
