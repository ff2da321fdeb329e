/*
 * These tests check how a ViewedTrajectory follows a QZ file on disk, and how the scene statistics
 * are read. A trajectory watching a growing file must count only whole scenes. It must reopen when
 * the file is replaced or cut short, and it must keep its scene when a replacement has no header
 * yet. The statistics tests check atom counts by code and bond counts by kind for one scene. They
 * also check iteration over every scene of an open file with an early stop, reading through the
 * descriptor first opened, and series that give every code a count in every scene. Expected
 * contents always come from test::PatternScene, which regenerates any scene from its header and
 * scene number.
 */
#include "common/Errors.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/TempFiles.h"
#include "viewer/core/SceneStats.h"
#include "viewer/core/ViewedTrajectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace rv::view {
namespace {

using test::Bytes;

// Opens in append mode on every call, so each call extends the file as a writer would; the file is
// created if it does not exist yet.
void Append(const std::string& path, const Bytes& bytes, std::size_t from, std::size_t to)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(bytes.data() + from), static_cast<std::streamsize>(to - from));
}

// The expected scene is regenerated for whichever scene number the trajectory reports. A failed
// ASSERT here returns only from this helper, not from the calling test.
void ExpectShowsPatternScene(const ViewedTrajectory& t, const TQZHeader& h)
{
    const test::SceneData expected = test::PatternScene(h, t.scene());
    ASSERT_TRUE(std::ranges::equal(t.atoms(), expected.atoms)) << "scene " << t.scene();
    ASSERT_TRUE(std::ranges::equal(t.bonds(), expected.bonds)) << "scene " << t.scene();
}

TEST(TrajectoryFollow, AppendedScenesAppearOnlyWhenWhole)
{
    for (QZWidth width : {QZWidth::QZ16, QZWidth::QZ32}) {
        test::TempDir dir;
        const TQZHeader h = test::MakeHeader(3, 40, 20, 9);
        test::MakeQZFile(dir.file("whole.qz"), width, h);
        const Bytes whole = test::ReadBytes(dir.file("whole.qz"));
        // The writer puts header and sizes first, then the scenes in pieces
        // that end anywhere, as a run writing through a buffer does.
        const std::string path = dir.file("growing.qz");
        // The header and sizes come before any scene; a file of exactly these bytes must open with
        // zero scenes.
        const auto front = static_cast<std::size_t>(FileBytesBeforeScenes(h, width));
        Append(path, whole, 0, front);
        ViewedTrajectory t(path);
        EXPECT_EQ(t.sceneCount(), 0);
        const auto sceneBytes = static_cast<std::size_t>(SceneBytes(h, width));
        for (std::size_t written = front; written < whole.size();) {
            // Pieces of 997 bytes seldom end on a scene boundary, so most appends leave a partial
            // scene at the end of the file.
            const std::size_t next = std::min(whole.size(), written + 997);
            Append(path, whole, written, next);
            written = next;
            // Integer division drops a trailing partial scene; for example, front + S + 500 bytes
            // written with S = sceneBytes gives (S + 500) / S = 1.
            const int whole_scenes = static_cast<int>((written - front) / sceneBytes);
            const ViewedTrajectory::Change change = t.follow();
            // Growth by appending must never be treated as a new file.
            EXPECT_NE(change, ViewedTrajectory::Change::Reopened);
            ASSERT_EQ(t.sceneCount(), whole_scenes) << written;
            if (whole_scenes > 0) {
                // Showing the newest scene makes the trajectory read the bytes that were just
                // appended.
                t.show(whole_scenes);  // play following the newest scene
                ExpectShowsPatternScene(t, h);
            }
        }
        // Once every byte is written, a further follow sees nothing new and the file reports
        // itself complete.
        EXPECT_EQ(t.follow(), ViewedTrajectory::Change::None);
        EXPECT_TRUE(t.file().complete());
    }
}

TEST(TrajectoryFollow, ReplacedOrShortenedFileIsReopened)
{
    test::TempDir dir;
    const std::string path = dir.file("run.qz");
    const TQZHeader first = test::MakeHeader(3, 40, 20, 9);
    test::MakeQZFile(path, QZWidth::QZ32, first);
    ViewedTrajectory t(path);
    t.show(7);

    // Replaced by a shorter file of another shape, as a new run does.
    const TQZHeader second = test::MakeHeader(2, 15, 4, 3);
    test::MakeQZFile(dir.file("new.qz"), QZWidth::QZ16, second);
    std::filesystem::rename(dir.file("new.qz"), path);
    // The rename swaps in a different file under the same name, with another width and shape;
    // follow must detect it and reload the header.
    EXPECT_EQ(t.follow(), ViewedTrajectory::Change::Reopened);
    EXPECT_EQ(t.header(), second);
    EXPECT_EQ(t.sceneCount(), 3);
    // Scene 7 was shown before, but the new file has only 3 scenes, so the shown scene is clamped
    // to the last one.
    EXPECT_EQ(t.scene(), 3);
    ExpectShowsPatternScene(t, second);

    // Cut short in place: same file, fewer scenes.
    const Bytes bytes = test::ReadBytes(path);
    // Starting from front + 3S, this removes one whole scene and 5 bytes of the one before,
    // leaving front + 2S - 5; (2S - 5) / S = 1 whole scene, so the shown scene is clamped to 1.
    std::filesystem::resize_file(path, bytes.size() - static_cast<std::size_t>(SceneBytes(second, QZWidth::QZ16)) - 5);
    EXPECT_EQ(t.follow(), ViewedTrajectory::Change::Reopened);
    EXPECT_EQ(t.sceneCount(), 1);
    EXPECT_EQ(t.scene(), 1);
    ExpectShowsPatternScene(t, second);

    // Replaced by a file whose header is not there yet: refused, the scene
    // shown stays; once written, it opens.
    test::WriteBytes(dir.file("next.qz"), Bytes(10, 0));
    std::filesystem::rename(dir.file("next.qz"), path);
    // Ten bytes cannot hold a header, so follow throws. The check on the next line shows that the
    // failure leaves the previously shown scene intact.
    EXPECT_THROW(t.follow(), std::exception);
    ExpectShowsPatternScene(t, second);
    // This writes the full file in place, and the next follow succeeds.
    test::MakeQZFile(path, QZWidth::QZ32, first);
    EXPECT_EQ(t.follow(), ViewedTrajectory::Change::Reopened);
    EXPECT_EQ(t.header(), first);
    ExpectShowsPatternScene(t, first);
}

// The bond codes fall into four kinds: 128 and 119 are one kind, 23 and 7 are a kind each, and 50
// is the remaining kind. That gives {2, 1, 1, 1}, and the unused record is not counted.
TEST(SceneStats, CountsUsedBondsByKindAndAtomsByCode)
{
    const std::vector<TAtomRecord> atoms = {{15, 0, 0, 0}, {14, 0, 0, 0}, {15, 0, 0, 0}, {200, 0, 0, 0}};
    const std::vector<TBondRecord> bonds = {{128, 1, 2}, {119, 1, 2}, {23, 1, 2}, {7, 1, 2},
                                            {UnusedBondColor, 0, 0}, {50, 1, 2}};
    const SceneStats s = StatsOf(atoms, bonds);
    EXPECT_EQ(s.bonds, (std::array<std::int64_t, 4>{2, 1, 1, 1}));
    // CodesPresent lists only codes with a nonzero count, in ascending order: 14 once, 15 twice,
    // 200 once.
    const std::vector<CodeCount> codes = CodesPresent(s);
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0].code, 14);
    EXPECT_EQ(codes[0].count, 1);
    EXPECT_EQ(codes[1].code, 15);
    EXPECT_EQ(codes[1].count, 2);
    EXPECT_EQ(codes[2].code, 200);
}

TEST(SceneStats, EveryCompleteSceneInOrderAndStopOnRequest)
{
    for (QZWidth width : {QZWidth::QZ16, QZWidth::QZ32}) {
        test::TempDir dir;
        const TQZHeader h = test::MakeHeader(2, 30, 10, 5);
        test::MakeQZFile(dir.file("a.qz"), width, h);
        QZSceneFile file(dir.file("a.qz"));
        std::vector<SceneStats> seen;
        // The callback returns true for every scene, so ForEachSceneStats visits all five and
        // reports true.
        EXPECT_TRUE(ForEachSceneStats(file, [&](const SceneStats& s) {
            seen.push_back(s);
            return true;
        }));
        ASSERT_EQ(seen.size(), 5u);
        for (int k = 1; k <= 5; ++k) {
            const test::SceneData scene = test::PatternScene(h, k);
            SceneStats expected = StatsOf(scene.atoms, scene.bonds);
            EXPECT_EQ(seen[k - 1].scene, k) << (width == QZWidth::QZ16 ? "QZ16" : "QZ32");
            // The time of scene k is Time0 + (k - 1) * Dt, so scene 1 is at Time0.
            EXPECT_DOUBLE_EQ(seen[k - 1].time, h.Time0 + (k - 1) * h.Dt);
            EXPECT_EQ(seen[k - 1].atoms, expected.atoms);
            EXPECT_EQ(seen[k - 1].bonds, expected.bonds);
        }
        int calls = 0;
        // The first call returns true (1 < 2) and the second returns false, so iteration stops
        // after two calls and reports false.
        EXPECT_FALSE(ForEachSceneStats(file, [&](const SceneStats&) { return ++calls < 2; }));
        EXPECT_EQ(calls, 2);
    }
}

// The counts come from the file that was opened, read through its own
// descriptor: a file put in its place meanwhile is not counted against the
// old header, and a file cut short says why a scene cannot be read.
TEST(SceneStats, ReadFromTheFileOpened)
{
    test::TempDir dir;
    const std::string path = dir.file("a.qz");
    const TQZHeader h = test::MakeHeader(0, 20, 6, 3);
    test::MakeQZFile(path, QZWidth::QZ32, h);
    QZSceneFile file(path);

    test::MakeQZFile(dir.file("other.qz"), QZWidth::QZ16, test::MakeHeader(2, 7, 1, 9));
    // The path now names another file, but the open file was read through its own descriptor. The
    // counts must therefore still match the first header, whose file has 3 scenes.
    std::filesystem::rename(dir.file("other.qz"), path);
    int scenes = 0;
    ForEachSceneStats(file, [&](const SceneStats& s) {
        const test::SceneData scene = test::PatternScene(h, s.scene);
        EXPECT_EQ(s.atoms, StatsOf(scene.atoms, scene.bonds).atoms) << "scene " << s.scene;
        return ++scenes > 0;
    });
    EXPECT_EQ(scenes, 3);

    QZSceneFile cut(path);
    // The file is cut 5 bytes past the offset reported for scene 2, so scene 2 cannot be read
    // whole.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(cut.sceneOffset(2) + 5));
    try {
        ForEachSceneStats(cut, [](const SceneStats&) { return true; });
        // This is reached only if the cut file was read without a FileError.
        ADD_FAILURE() << "a file cut short was read";
    } catch (const FileError& e) {
        // The error text must explain where the file ends, not just that reading failed.
        EXPECT_NE(std::string(e.what()).find("it ends there"), std::string::npos) << e.what();
    }
}

TEST(SceneStats, SceneOfManyReadBlocks)
{
    // 100,000 atoms of 13 bytes: the counts run over block boundaries.
    test::TempDir dir;
    const TQZHeader h = test::MakeHeader(1, 100000, 90000, 2);
    test::MakeQZFile(dir.file("big.qz"), QZWidth::QZ32, h);
    QZSceneFile file(dir.file("big.qz"));
    int scenes = 0;
    ForEachSceneStats(file, [&](const SceneStats& s) {
        const test::SceneData scene = test::PatternScene(h, s.scene);
        const SceneStats expected = StatsOf(scene.atoms, scene.bonds);
        EXPECT_EQ(s.atoms, expected.atoms);
        EXPECT_EQ(s.bonds, expected.bonds);
        return ++scenes > 0;
    });
    EXPECT_EQ(scenes, 2);
}

TEST(SceneStats, SeriesGiveEveryCodeAValueInEveryScene)
{
    // Code 4 appears in the second scene only, code 9 from the second on.
    const std::vector<std::vector<TAtomRecord>> scenes = {
        {{15, 0, 0, 0}}, {{4, 0, 0, 0}, {9, 0, 0, 0}, {9, 0, 0, 0}}, {{15, 0, 0, 0}, {9, 0, 0, 0}}};
    // Each code seen in any scene gets a value for every scene; a scene without that code records
    // 0.
    StatsSeries series;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        SceneStats s = StatsOf(scenes[i], {});
        s.scene = int(i) + 1;
        s.time = 0.5 * double(i);
        series.add(s);
    }
    ASSERT_EQ(series.size(), 3u);
    const std::vector<std::int64_t> expected4 = {0, 1, 0}, expected9 = {0, 2, 1}, expected15 = {1, 0, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(series.atomCount(4, i), expected4[i]) << i;
        EXPECT_EQ(series.atomCount(9, i), expected9[i]) << i;
        EXPECT_EQ(series.atomCount(15, i), expected15[i]) << i;
    }
    // There are three distinct codes (4, 9 and 15), so there are three per-code series.
    EXPECT_EQ(series.atoms.size(), 3u);
    // The scene times are 0, 0.5 and 1.0. 0.7 is 0.2 from scene 2 and 0.3 from scene 3, so scene 2
    // wins; times past either end pick the last or first scene.
    EXPECT_EQ(series.sceneNearest(0.7), 2);
    EXPECT_EQ(series.sceneNearest(99), 3);
    EXPECT_EQ(series.sceneNearest(-1), 1);
    // An empty series has no scene to choose and returns 0.
    EXPECT_EQ(StatsSeries{}.sceneNearest(1), 0);
}

} // namespace
} // namespace rv::view
