/*
 * Tests HandToViewer against a scripted desktop: ScriptedLauncher answers queries from a map keyed
 * by the whole command, starts only programs whose first word is listed, and records each start.
 * The cases show when the file goes to xdg-open and when to qzview in the given folder, and what
 * notice appears when neither can start. The last test runs SpawnLauncher on real shell commands.
 */
#include "common/ViewerHandOff.h"

#include "common/SpawnLauncher.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

namespace rv {
namespace {

using Command = std::vector<std::string>;

// A desktop given by the answers of its queries and the programs that start.
class ScriptedLauncher : public Launcher {
public:
    // An unknown command gets no answer, like a query program that is missing or fails.
    std::optional<std::string> ask(const Command& command) override
    {
        const auto answer = answers.find(command);
        if (answer == answers.end())
            return std::nullopt;
        return answer->second;
    }
    bool start(const Command& command) override
    {
        // Only the program name is checked; the full command is recorded only when it starts.
        if (!startable.contains(command.front()))
            return false;
        started.push_back(command);
        return true;
    }

    std::map<Command, std::string> answers;
    std::set<std::string> startable;
    std::vector<Command> started;
};

const std::string File = "/runs/out.qz";
const std::string Viewer = "/opt/rv/bin/qzview";
// Answers match only when the whole argument vector equals one of these two queries.
const Command TypeQuery = {"xdg-mime", "query", "filetype", File};
const Command DefaultQuery = {"xdg-mime", "query", "default", "application/x-revedudod-qz"};

TEST(ViewerHandOff, TheDesktopOnlyWhenItKnowsQZFilesElseTheViewerBesideTheProgram)
{
    struct Case {
        const char* what;
        std::optional<std::string> type;         // xdg-mime's answer for the file
        std::optional<std::string> application;  // and for the QZ type
        std::set<std::string> startable;
        std::vector<Command> started;
    };
    // xdg-open gets the file only when its type, ignoring anything after ';', is the QZ type and a
    // non-empty default application is named; otherwise the viewer in the given folder gets it,
    // and so does any case where xdg-open will not start.
    const Case cases[] = {
        {"a desktop session that knows QZ files", "application/x-revedudod-qz\n", "qzview.desktop\n",
         {"xdg-open", Viewer}, {{"xdg-open", File}}},
        {"a type with parameters", "application/x-revedudod-qz; charset=binary\n", "other.desktop\n",
         {"xdg-open", Viewer}, {{"xdg-open", File}}},
        {"no session: the type guessed by file(1)", "application/octet-stream\n", "qzview.desktop\n",
         {"xdg-open", Viewer}, {{Viewer, File}}},
        {"the type known, no application for it", "application/x-revedudod-qz\n", "\n",
         {"xdg-open", Viewer}, {{Viewer, File}}},
        {"no xdg-utils", std::nullopt, std::nullopt, {Viewer}, {{Viewer, File}}},
        {"xdg-open does not start", "application/x-revedudod-qz\n", "qzview.desktop\n", {Viewer},
         {{Viewer, File}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedLauncher launcher;
        if (c.type)
            launcher.answers[TypeQuery] = *c.type;
        if (c.application)
            launcher.answers[DefaultQuery] = *c.application;
        launcher.startable = c.startable;
        test::RecordingNotices notices;
        // The second argument is the folder searched for qzview, so Viewer is that folder plus
        // "/qzview".
        HandToViewer(File, "/opt/rv/bin", launcher, notices);
        EXPECT_EQ(launcher.started, c.started);
        EXPECT_TRUE(notices.messages.empty());
        EXPECT_TRUE(notices.errors.empty());
    }
}

TEST(ViewerHandOff, NoViewerAtAllIsSaid)
{
    ScriptedLauncher launcher;
    launcher.answers[TypeQuery] = "application/octet-stream\n";
    test::RecordingNotices notices;
    HandToViewer(File, "/opt/rv/bin", launcher, notices);
    // Nothing is startable, so nothing starts and exactly one message explains both failures.
    EXPECT_TRUE(launcher.started.empty());
    ASSERT_EQ(notices.messages.size(), 1u);
    EXPECT_EQ(notices.messages[0], "No viewer could be started for \"/runs/out.qz\": the desktop has no application "
                                   "for QZ files and qzview is not installed beside this program.");
}

TEST(ViewerHandOff, ARelativePathIsHandedOnAbsolute)
{
    ScriptedLauncher launcher;
    launcher.startable = {Viewer};
    test::RecordingNotices notices;
    HandToViewer("out/run.qz", "/opt/rv/bin", launcher, notices);
    // The relative path is resolved against the current working directory before it is handed on.
    const Command want = {Viewer, (std::filesystem::current_path() / "out/run.qz").string()};
    EXPECT_EQ(launcher.started, std::vector<Command>{want});
}

TEST(SpawnLauncher, AsksAndStartsRealPrograms)
{
    SpawnLauncher launcher;
    // A zero exit returns all of standard output, newlines included.
    EXPECT_EQ(launcher.ask({"sh", "-c", "printf 'a b\\n'; echo c"}), "a b\nc\n");
    // A nonzero exit gives no answer even when output was printed.
    EXPECT_EQ(launcher.ask({"sh", "-c", "echo partial; exit 3"}), std::nullopt);
    EXPECT_EQ(launcher.ask({"/nonexistent/program"}), std::nullopt);

    test::TempDir dir;
    const std::string mark = dir.file("started");
    // With "sh" as $0, "an argument" reaches the script as a single $1 without word splitting.
    ASSERT_TRUE(launcher.start({"sh", "-c", "echo \"$1\" > \"$2\"", "sh", "an argument", mark}));
    // start does not wait for the child, so this polls every 10 ms for up to 5 seconds.
    for (int wait = 0; wait < 500 && test::ReadText(mark).empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(test::ReadText(mark), "an argument\n");
    EXPECT_FALSE(launcher.start({"/nonexistent/program", "x"}));
}

} // namespace
} // namespace rv
