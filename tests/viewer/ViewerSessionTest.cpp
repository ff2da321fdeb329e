/*
 * These tests check the decisions ViewerSession makes apart from any window: which atom an image
 * sphere stands for, how clicks build a selection, which scene play shows next, and how the
 * recent-file list changes. The pure functions are driven by case tables. A fixture then gives a
 * temporary directory, a file path, a header and a session, to test picking and describing atoms,
 * clearing the selection when the file is replaced, keeping the trajectory when an open fails, and
 * play waiting at the end of a file still being written.
 */
#include "tests/support/QZFixtures.h"
#include "tests/support/TempFiles.h"
#include "viewer/core/ViewerSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rv::view {
namespace {

TEST(ViewerSession, ImageSphereStandsForItsAtom)
{
    struct {
        std::int64_t sphere, atomCount, atom;
    } const cases[] = {
        {-1, 10, -1},  // nothing under the pointer
        {0, 10, 0},   {9, 10, 9},
        {10, 10, 0},  // the first image of atom 0
        {263, 10, 3}, // the 27th box
        {4, 0, -1},   // a scene without atoms
    };
    for (const auto& c : cases)
        EXPECT_EQ(AtomOfSphere(c.sphere, c.atomCount), c.atom) << c.sphere << " of " << c.atomCount;
}

TEST(ViewerSession, ClicksPickOneAtomAndExtendedClicksASecond)
{
    struct Click {
        std::int64_t atom;
        bool extend;
    };
    struct {
        std::vector<Click> clicks;
        Selection after;
    } const cases[] = {
        {{{3, false}}, {3, -1}},
        {{{3, false}, {5, true}}, {3, 5}},
        {{{3, false}, {5, true}, {7, true}}, {3, 7}},
        {{{5, true}}, {5, -1}},                   // nothing to extend yet
        {{{3, false}, {3, true}}, {3, -1}},       // the same atom again
        {{{3, false}, {-1, true}}, {-1, -1}},     // into empty space
        {{{3, false}, {5, true}, {8, false}}, {8, -1}},
    };
    for (const auto& c : cases) {
        Selection s;
        for (const Click& click : c.clicks)
            s.pick(click.atom, click.extend);
        EXPECT_EQ(s, c.after) << c.clicks.size() << " clicks ending on " << c.clicks.back().atom;
    }
}

TEST(ViewerSession, PlayGoesOnThenLoopsOrStops)
{
    struct {
        int shown, count;
        bool loop;
        std::optional<int> next;
    } const cases[] = {
        {1, 5, false, 2}, {4, 5, true, 5}, {5, 5, false, std::nullopt}, {5, 5, true, 1}, {0, 0, true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextPlayedScene(c.shown, c.count, c.loop), c.next) << c.shown << "/" << c.count << " " << c.loop;
}

TEST(ViewerSession, RecentFilesPutTheNewestFirstOnceAndKeepEight)
{
    const std::vector<std::string> eight = {"a", "b", "c", "d", "e", "f", "g", "h"};
    struct {
        std::vector<std::string> before;
        std::string opened;
        std::vector<std::string> after;
    } const cases[] = {
        {{}, "a", {"a"}},
        {{"a", "b", "c"}, "b", {"b", "a", "c"}},
        {eight, "new", {"new", "a", "b", "c", "d", "e", "f", "g"}},
        {eight, "h", {"h", "a", "b", "c", "d", "e", "f", "g"}},
    };
    // The opened name moves to the front without a duplicate, and the list is cut to eight, so the
    // oldest entry drops when a new name arrives.
    for (const auto& c : cases)
        EXPECT_EQ(WithRecentFile(c.before, c.opened), c.after) << c.opened;
}

class ViewerSessionOnFile : public ::testing::Test {
protected:
    test::TempDir dir;
    // Members are initialised in declaration order, so dir must come before path, which is built
    // from it.
    std::string path = dir.file("run.qz");
    TQZHeader header = test::MakeHeader(3, 40, 20, 9);
    ViewerSession session;
};

TEST_F(ViewerSessionOnFile, PickOnTheSceneShownAndClearWhenTheFileIsReplaced)
{
    test::MakeQZFile(path, QZWidth::QZ32, header);
    session.open(path, 4);
    EXPECT_EQ(session.trajectory()->scene(), 4);
    EXPECT_NE(session.selectionText().find("Click an atom"), std::string::npos);
    // Index 127 is reduced modulo the atom count to atom 7.
    session.pick(120 + 7, false);  // an image of atom 7 of the 120
    session.pick(2, true);
    // The selection holds zero-based indices, while the texts number atoms from 1: {7, 2} appears
    // as atoms 8 and 3.
    EXPECT_EQ(session.selection(), (Selection{7, 2}));
    EXPECT_NE(session.selectionText().find("Atom 8"), std::string::npos) << session.selectionText();
    // The side panel describes both atoms whole, after their distance.
    const std::string details = session.selectionDetails();
    EXPECT_EQ(details.find("Atoms 8 and 3: distance"), 0u) << details;
    EXPECT_NE(details.find("\n\nAtom 8, molecule 3:"), std::string::npos) << details;
    EXPECT_NE(details.find("\n\nAtom 3, molecule 1:"), std::string::npos) << details;
    // No " more" appears, so neither atom's description was shortened.
    EXPECT_EQ(details.find(" more"), std::string::npos) << details;

    // Another run puts another file there: its atoms are others.
    test::MakeQZFile(dir.file("new.qz"), QZWidth::QZ32, test::MakeHeader(2, 10, 4, 3));
    std::filesystem::rename(dir.file("new.qz"), path);
    // Indices from the old file would name other atoms, so replacement clears the selection.
    EXPECT_EQ(session.follow(), LiveTrajectory::Change::Opened);
    EXPECT_EQ(session.selection(), Selection{});

    // A file that cannot be opened leaves the one shown.
    EXPECT_ANY_THROW(session.open(dir.file("missing.qz")));
    // NMol 10 is the replacement file's header, still loaded after the failed open.
    EXPECT_EQ(session.trajectory()->header().NMol, 10);
}

TEST_F(ViewerSessionOnFile, PlayAtTheEndWaitsForAFileStillBeingWritten)
{
    test::MakeQZFile(dir.file("whole.qz"), QZWidth::QZ32, header);
    const test::Bytes whole = test::ReadBytes(dir.file("whole.qz"));
    const auto front = static_cast<std::size_t>(FileBytesBeforeScenes(header, QZWidth::QZ32));
    const auto scene = static_cast<std::size_t>(SceneBytes(header, QZWidth::QZ32));
    const auto writeUpTo = [&](std::size_t bytes) {
        // Without std::ios::app the stream truncates, so each call rewrites the file from the
        // start up to the given length.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(whole.data()),
                                                    static_cast<std::streamsize>(bytes));
    };
    writeUpTo(front + 2 * scene);
    session.open(path, 2);
    // Scene 2 is the last whole scene, and play without looping has nothing to show yet.
    EXPECT_EQ(session.playStep(false), std::nullopt);
    writeUpTo(front + 3 * scene);
    // Once the third scene is on disk, the same step advances to it.
    EXPECT_EQ(session.playStep(false), 3);
}

} // namespace
} // namespace rv::view
