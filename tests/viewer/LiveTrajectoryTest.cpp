// Following a file by the name the user gave while a run writes it under a
// temporary name and renames it at the end (common/OutputFile): from the
// first scene on disk, through the rename, and back to what the name holds
// when the run ends without putting its file in place.
#include "common/OutputFile.h"
#include "common/WritingMark.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/TempFiles.h"
#include "viewer/core/LiveTrajectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace rv::view {
namespace {

using namespace std::chrono_literals;
using Change = LiveTrajectory::Change;

constexpr auto Grace = 50ms;  // for a writer's mark that is gone

class LiveFollow : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string target = dir.file("out.qz");
    TQZHeader header = test::MakeHeader(3, 40, 20, 9);
    test::Bytes whole;
    std::size_t front = 0, sceneBytes = 0;
    TQZHeader older = test::MakeHeader(2, 10, 4, 3);

    void SetUp() override
    {
        test::MakeQZFile(dir.file("whole.qz"), QZWidth::QZ32, header);
        whole = test::ReadBytes(dir.file("whole.qz"));
        front = static_cast<std::size_t>(FileBytesBeforeScenes(header, QZWidth::QZ32));
        sceneBytes = static_cast<std::size_t>(SceneBytes(header, QZWidth::QZ32));
    }

    // The bytes of the run's file from `from` up to its k-th complete scene.
    std::span<const std::uint8_t> upTo(std::size_t from, int k) const
    {
        return std::span(whole).subspan(from, front + static_cast<std::size_t>(k) * sceneBytes - from);
    }
    std::size_t sceneEnd(int k) const { return front + static_cast<std::size_t>(k) * sceneBytes; }

    static void Write(OutputFile& out, std::span<const std::uint8_t> bytes)
    {
        out.sputn(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.flushBuffer());
    }
};

TEST_F(LiveFollow, RunIsFollowedThroughItsEndWithAndWithoutAnOlderFile)
{
    enum class End { Finished, Stopped, Failed };
    for (const bool withOlder : {false, true}) {
        for (const End how : {End::Finished, End::Stopped, End::Failed}) {
            SCOPED_TRACE(testing::Message() << "older file " << withOlder << ", end " << int(how));
            std::filesystem::remove(target);
            if (withOlder)
                test::MakeQZFile(target, QZWidth::QZ16, older);

            // A run that has put nothing on disk yet: the older file, or nothing.
            auto out = std::make_unique<OutputFile>(target);
            std::optional<LiveTrajectory> live;
            live.emplace(target, Grace);
            EXPECT_TRUE(live->written());
            EXPECT_TRUE(live->awaitsRun());
            ASSERT_EQ(live->trajectory() != nullptr, withOlder);
            if (withOlder) {
                EXPECT_EQ(live->trajectory()->header(), older);
            }

            // Header and a part of scene 1: not yet.
            Write(*out, upTo(0, 1).first(front + 10));
            EXPECT_EQ(live->follow(), Change::None);
            // Scene 1 whole: the run's file is shown from then on.
            Write(*out, upTo(front + 10, 2));
            EXPECT_EQ(live->follow(), Change::Opened);
            ASSERT_TRUE(live->trajectory());
            EXPECT_EQ(live->trajectory()->header(), header);
            EXPECT_EQ(live->trajectory()->sceneCount(), 2);
            EXPECT_NE(live->reading(), target);
            EXPECT_EQ(live->follow(), Change::None);
            Write(*out, upTo(sceneEnd(2), 5));
            EXPECT_EQ(live->follow(), Change::Grew);
            EXPECT_EQ(live->trajectory()->sceneCount(), 5);
            live->trajectory()->show(4);

            switch (how) {
            case End::Finished:
                Write(*out, upTo(sceneEnd(5), 9));
                out->commit();
                break;
            case End::Stopped: {
                // As a stopped run keeps its complete scenes: cut after
                // them, the header rewritten to their number, put in place.
                TQZHeader kept = header;
                kept.NScene = 5;
                test::MakeQZFile(dir.file("kept.qz"), QZWidth::QZ32, kept);
                const test::Bytes keptBytes = test::ReadBytes(dir.file("kept.qz"));
                Write(*out, upTo(sceneEnd(5), 6).first(7));
                ASSERT_TRUE(out->cutTo(static_cast<std::int64_t>(sceneEnd(5))));
                ASSERT_TRUE(out->patch(0, keptBytes.data(), front));
                out->commit();
                break;
            }
            case End::Failed:
                out->discard();
                break;
            }
            if (how == End::Failed) {
                EXPECT_EQ(live->follow(), Change::Ended);
                ASSERT_EQ(live->trajectory() != nullptr, withOlder);
                if (withOlder) {
                    EXPECT_EQ(live->trajectory()->header(), older);
                }
                EXPECT_NE(live->note().find(withOlder ? "ended without putting" : "left no file"), std::string::npos)
                    << live->note();
            } else {
                EXPECT_EQ(live->follow(), Change::Finished);
                EXPECT_EQ(live->reading(), target);
                EXPECT_EQ(live->trajectory()->sceneCount(), how == End::Finished ? 9 : 5);
                EXPECT_EQ(live->trajectory()->scene(), 4);  // no jump
                EXPECT_NE(live->note().find(how == End::Finished ? "finished" : "stopped"), std::string::npos)
                    << live->note();
            }
            EXPECT_FALSE(live->written());
            EXPECT_EQ(live->follow(), Change::None);
        }
    }
}

// A run's file whose writer is gone (killed outright) keeps its name but
// loses the mark: after a moment's grace, the view goes back to the name.
TEST_F(LiveFollow, FileOfAKilledWriterIsGivenUp)
{
    test::MakeQZFile(target, QZWidth::QZ16, older);
    std::string temporary = TemporaryPattern(target);
    const int fd = mkstemp(temporary.data());
    ASSERT_GE(fd, 0);
    MarkBeingWritten(fd);
    ASSERT_EQ(write(fd, whole.data(), sceneEnd(3)), static_cast<ssize_t>(sceneEnd(3)));
    LiveTrajectory live(target, Grace);
    EXPECT_EQ(live.reading(), temporary);
    EXPECT_EQ(live.trajectory()->sceneCount(), 3);

    close(fd);  // as the system does when the writer is killed
    EXPECT_EQ(live.follow(), Change::None);  // the mark goes a moment before a rename too
    std::this_thread::sleep_for(2 * Grace);
    EXPECT_EQ(live.follow(), Change::Ended);
    EXPECT_EQ(live.trajectory()->header(), older);

    // Such a leftover is never taken for a run again.
    LiveTrajectory again(target, Grace);
    EXPECT_FALSE(again.written());
    EXPECT_EQ(again.trajectory()->header(), older);
}

// The note at the end counts the scenes the file holds, one in the singular.
TEST_F(LiveFollow, FinishedRunOfOneSceneSaysSo)
{
    test::MakeQZFile(dir.file("one.qz"), QZWidth::QZ32, test::MakeHeader(3, 40, 20, 1));
    OutputFile out(target);
    Write(out, test::ReadBytes(dir.file("one.qz")));
    LiveTrajectory live(target, Grace);
    out.commit();
    EXPECT_EQ(live.follow(), Change::Finished);
    EXPECT_NE(live.note().find("holds its 1 scene."), std::string::npos) << live.note();
}

TEST_F(LiveFollow, NothingToShowAndNoRunIsRefused)
{
    EXPECT_ANY_THROW(LiveTrajectory(target, Grace));
}

TEST_F(LiveFollow, WaitingForASceneEndsWhenItComesOrWhenTheRunIsSilent)
{
    OutputFile out(target);
    Write(out, upTo(0, 2));
    LiveTrajectory live(target, Grace);
    EXPECT_TRUE(WaitForScene(live, 2, 1s, 5ms));
    EXPECT_FALSE(WaitForScene(live, 3, 100ms, 5ms));  // nothing new came
    std::thread writer([&] {
        std::this_thread::sleep_for(50ms);
        Write(out, upTo(sceneEnd(2), 3));
    });
    EXPECT_TRUE(WaitForScene(live, 3, 10s, 5ms));
    writer.join();
    EXPECT_EQ(live.trajectory()->sceneCount(), 3);
    out.commit();
    // No run: a scene that is not there will not come.
    EXPECT_FALSE(WaitForScene(live, 9, 10s, 5ms));
}

} // namespace
} // namespace rv::view
