// A real `qztool make` writing out.qz while the viewer's model follows it by
// that name: through the rename at the end, with and without an older
// out.qz, and for a run stopped in the middle by SIGTERM. The run is let go
// a few milliseconds at a time (SIGCONT, SIGSTOP) so that the model looks at
// it many times while it writes.
#include "common/WritingMark.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/TempFiles.h"
#include "viewer/core/LiveTrajectory.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <thread>

namespace rv::view {
namespace {

using namespace std::chrono_literals;
using Change = LiveTrajectory::Change;

constexpr int Scenes = 2000;

// The example's position file with its 20 scenes repeated to `scenes`.
void WriteLongPositionFile(const std::string& path, int scenes)
{
    std::ifstream in(std::string(EXAMPLES) + "/lj-melt.dat");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    constexpr std::size_t HeadLines = 9, Atoms = 500;
    ASSERT_EQ(lines.size(), HeadLines + 20 * Atoms);
    lines[4] = std::to_string(scenes);  // Num. of Scenes
    std::ofstream out(path);
    for (std::size_t i = 0; i < HeadLines; ++i)
        out << lines[i] << '\n';
    for (int k = 0; k < scenes; ++k)
        for (std::size_t i = 0; i < Atoms; ++i)
            out << lines[HeadLines + (static_cast<std::size_t>(k) % 20) * Atoms + i] << '\n';
}

class LiveMake : public ::testing::Test {
protected:
    // One long position file for all the runs.
    static inline std::unique_ptr<test::TempDir> inputDir;
    static void SetUpTestSuite()
    {
        inputDir = std::make_unique<test::TempDir>();
        WriteLongPositionFile(Input(), Scenes);
    }
    static void TearDownTestSuite() { inputDir.reset(); }
    static std::string Input() { return inputDir->file("long.dat"); }

    test::TempDir dir;
    std::string target = dir.file("out.qz");
    pid_t run = -1;

    void TearDown() override
    {
        if (run > 0) {
            kill(run, SIGKILL);
            waitpid(run, nullptr, 0);
        }
    }

    void startMake()
    {
        const std::string setup = std::string(EXAMPLES) + "/lj-melt.ini";
        run = fork();
        if (run == 0) {
            freopen("/dev/null", "w", stderr);
            execl(QZTOOL, QZTOOL, "make", Input().c_str(), "--setup", setup.c_str(), "--no-mask", "-o",
                  target.c_str(), "--threads", "1", "-q", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(run, 0);
    }

    // Lets the run go on for a moment; false once it has ended (status kept).
    bool stepRun(int& status)
    {
        kill(run, SIGCONT);
        std::this_thread::sleep_for(2ms);
        kill(run, SIGSTOP);
        if (waitpid(run, &status, WNOHANG | WUNTRACED) == run && (WIFEXITED(status) || WIFSIGNALED(status))) {
            run = -1;
            return false;
        }
        return true;
    }
};

TEST_F(LiveMake, ModelFollowsARealRunThroughItsEnd)
{
    const TQZHeader olderHeader = test::MakeHeader(2, 10, 4, 3);
    for (const bool withOlder : {false, true}) {
        for (const bool stopped : {false, true}) {
            SCOPED_TRACE(testing::Message() << "older file " << withOlder << ", stopped " << stopped);
            std::filesystem::remove(target);
            if (withOlder)
                test::MakeQZFile(target, QZWidth::QZ16, olderHeader);
            startMake();
            int status = 0;
            // Until the run has made its file there is nothing to follow by name.
            while (!withOlder && FilesBeingWritten(target).empty() && stepRun(status)) {
            }
            ASSERT_GT(run, 0) << "the run ended before it could be followed";
            LiveTrajectory live(target);
            int seen = 0, sawRunning = 0;
            bool sawRunFile = false, finished = false;
            while (true) {
                const bool going = stepRun(status);
                const Change change = live.follow();
                EXPECT_NE(change, Change::Ended) << live.note();
                finished = finished || change == Change::Finished;
                if (const ViewedTrajectory* t = live.trajectory(); t && live.reading() != target) {
                    sawRunFile = true;
                    EXPECT_GE(t->sceneCount(), seen) << "scenes went back";
                    seen = t->sceneCount();
                    if (going && seen > 0 && seen < Scenes)
                        ++sawRunning;
                }
                if (stopped && sawRunning >= 3 && going) {
                    kill(run, SIGTERM);
                    kill(run, SIGCONT);
                    ASSERT_EQ(waitpid(run, &status, 0), run);
                    run = -1;
                    break;
                }
                if (!going)
                    break;
            }
            ASSERT_TRUE(sawRunFile);
            EXPECT_GE(sawRunning, 3);
            EXPECT_TRUE(WIFEXITED(status)) << status;
            // After the run: the final file, at the scenes seen, without a jump back.
            for (int look = 0; look < 100 && !finished; ++look) {
                std::this_thread::sleep_for(20ms);
                const Change change = live.follow();
                ASSERT_TRUE(change == Change::None || change == Change::Finished) << live.note();
                finished = change == Change::Finished;
            }
            ASSERT_TRUE(finished) << live.note();
            EXPECT_EQ(live.reading(), target);
            const ViewedTrajectory* t = live.trajectory();
            ASSERT_TRUE(t);
            EXPECT_GE(t->sceneCount(), seen);
            EXPECT_EQ(t->header().NScene, t->sceneCount());
            EXPECT_EQ(t->sceneCount() == Scenes, !stopped);
            EXPECT_NE(live.note().find(stopped ? "stopped" : "finished"), std::string::npos) << live.note();
            EXPECT_EQ(live.follow(), Change::None);
        }
    }
}

} // namespace
} // namespace rv::view
