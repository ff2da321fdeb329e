// One time for a scene wherever a program shows or stores it: the statistics
// (what qztool stats prints), the viewer, the Time0 of a file of picked
// scenes and the Time0 of a part made with --scenes.
#include "fileops/PickUpScenes.h"
#include "make/MakeQZ.h"
#include "qzformat/SceneTime.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"
#include "viewer/core/SceneStats.h"
#include "viewer/core/ViewedTrajectory.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>

namespace rv {
namespace {

// A position file of three single atoms standing still, `scenes` scenes.
MakeInputs StillAtoms(const test::TempDir& dir, int scenes, double time0, double dt)
{
    std::string text = fmt::format("0 2 1 {} 30.0\n", scenes);
    for (int k = 1; k <= scenes; ++k)
        text += "1.000 1.000 1.000\n5.000 1.000 1.000\n9.000 1.000 1.000\n";
    MakeInputs in;
    in.posFile = dir.file("still.dat");
    test::WriteText(in.posFile, text);
    in.qzFile = dir.file("whole.qz");
    in.layout = {"Mol. Type", "Num. of Mol. 1", "Num. of Mol. 2", "Num. of Scenes", "Region Size"};
    const std::pair<std::string*, std::string> fields[] = {
        {&in.molType, "0"},       {&in.nMol, "3"},          {&in.nMol1, "2"},
        {&in.nScene, std::to_string(scenes)},               {&in.nBond, "1"},
        {&in.vlx1, "0"},          {&in.vly1, "0"},          {&in.vlz1, "0"},
        {&in.vlx2, "30"},         {&in.vly2, "30"},         {&in.vlz2, "30"},
        {&in.time0, fmt::format("{}", time0)},              {&in.dt, fmt::format("{}", dt)},
        {&in.color, "5"},         {&in.bondLength11, "1"},  {&in.bondLength12, "1"},
        {&in.bondLength22, "1"},
    };
    for (const auto& [field, value] : fields)
        *field = value;
    in.sizeRows = {{"1-3", "1.0"}};
    return in;
}

// The callback returns s.scene < k, so the walk goes on until scene k has been seen, leaving time
// at that scene's time.
double StatsTime(const std::string& path, int k)
{
    QZSceneFile file(path);
    double time = 0;
    view::ForEachSceneStats(file, [&](const view::SceneStats& s) {
        time = s.time;
        return s.scene < k;
    });
    return time;
}

double ViewerTime(const std::string& path, int k)
{
    view::ViewedTrajectory trajectory(path);
    trajectory.show(k);
    return trajectory.time();
}

// The dialog answers with scene k as both first and last, so the picked file holds one scene and
// its Time0 must be scene k's time.
double PickedTime0(const std::string& in, const std::string& out, int k)
{
    test::RecordingContext rec;
    const std::string scene = std::to_string(k);
    const auto dialog = [&](const TQZHeader&) { return std::optional<SceneRangeTexts>({scene, scene, "1"}); };
    EXPECT_EQ(PickUpScenes({in, "", out}, dialog, rec.ctx), RunOutcome::Done);
    return test::ReadQZ(out).header.Time0;
}

// Makes only scene k as a part of the same input; its Time0 must equal scene k's time.
double PartTime0(MakeInputs in, const std::string& out, int k)
{
    test::RecordingContext rec;
    in.qzFile = out;
    in.firstScene = in.lastScene = k;
    EXPECT_EQ(MakeQZ(in, 0, rec.ctx).outcome, RunOutcome::Done);
    return test::ReadQZ(out).header.Time0;
}

// EXPECT_EQ, not NEAR: every path must give the same double bit for bit. The cases are chosen
// where plain Time0 + (k - 1) x Dt lands on a neighbouring double.
TEST(SceneTime, StatsViewerPickedScenesAndPartsAgree)
{
    const struct {
        double time0, dt;
        int k;
        double want;
    } cases[] = {
        {10, 0.1, 38, 13.700000000000001},  // 13.699999999999999 in double arithmetic
        {10, 0.1, 42, 14.1},                // 14.100000000000001 in double arithmetic
        {0, 0.005, 201, 1.0},               // 200 x 0.005 is not 1 with a 64-bit significand
        {1234.567, 0.1, 12, 1235.667},
        {5.5, 0.25, 5, 6.5},
        {5.5, 0.25, 1, 5.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("Time0 {}, Dt {}, scene {}", c.time0, c.dt, c.k));
        test::TempDir dir;
        const MakeInputs in = StillAtoms(dir, c.k, c.time0, c.dt);
        test::RecordingContext rec;
        // The whole file has exactly k scenes, so scene k is its last.
        ASSERT_EQ(MakeQZ(in, 0, rec.ctx).outcome, RunOutcome::Done);

        // SceneTime takes the scene index from 0: 5.5 + (5 - 1) x 0.25 = 6.5.
        EXPECT_EQ(SceneTime(c.time0, c.k - 1, c.dt), c.want);
        EXPECT_EQ(StatsTime(in.qzFile, c.k), c.want);
        EXPECT_EQ(ViewerTime(in.qzFile, c.k), c.want);
        EXPECT_EQ(PickedTime0(in.qzFile, dir.file("picked.qz"), c.k), c.want);
        EXPECT_EQ(PartTime0(in, dir.file("part.qz"), c.k), c.want);
    }
}

} // namespace
} // namespace rv
