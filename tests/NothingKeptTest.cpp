// A run that keeps no complete scene puts no file in place, whichever
// operation it was: an older file of the output's name stays as it was, and
// without one no file is made. The message says so.
#include "common/Errors.h"
#include "common/PrintableText.h"
#include "fileops/FileOperationTable.h"
#include "fileops/MoleculeList.h"
#include "fileops/RunFileOperation.h"
#include "make/MakeQZ.h"
#include "tests/support/DefaultDialogs.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rv {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary directory holding two QZ inputs and a position file. Every case
// writes to keep.qz, and the test checks that this file is left untouched.
class NothingKept : public testing::Test {
protected:
    void SetUp() override
    {
        TQZHeader h = test::MakeHeader(1, 4, 2, 3);
        h.Time0 = 1.0;
        h.Dt = 0.5;
        test::MakeQZFile(first, QZWidth::QZ16, h);
        h.Time0 = 2.0;  // the time of the first file's last scene
        test::MakeQZFile(next, QZWidth::QZ16, h);
    }

    // Two single atoms in two scenes, read by the head "0 2 0 2".
    MakeInputs makeInputs(const std::string& scenes) const
    {
        // The head line is followed by the caller's scene text, so a case decides where and how
        // the scenes end.
        test::WriteText(pos, "0 2 0 2\n" + scenes);
        MakeInputs in;
        in.posFile = pos;
        in.qzFile = out;
        in.layout = {"Mol. Type", "Num. of Mol. 1", "Num. of Mol. 2", "Num. of Scenes"};
        // Each pair points at a MakeInputs field and gives it its text, so all fields are set in
        // one loop.
        for (auto [field, text] : {std::pair{&in.molType, "0"}, {&in.nMol, "2"}, {&in.nMol1, "2"}, {&in.nScene, "2"},
                                   {&in.nBond, "0"}, {&in.vlx1, "0"}, {&in.vly1, "0"}, {&in.vlz1, "0"}, {&in.vlx2, "0"},
                                   {&in.vly2, "0"}, {&in.vlz2, "0"}, {&in.time0, "0"}, {&in.dt, "0"}})
            *field = text;
        return in;
    }

    // dir is declared before the paths, and members are initialised in declaration order. This
    // lets the path initialisers call dir.file.
    test::TempDir dir;
    std::string first = dir.file("first.qz");
    std::string next = dir.file("next.qz");
    std::string pos = dir.file("p.dat");
    std::string out = dir.file("keep.qz");
};

TEST_F(NothingKept, AnOlderFileStaysAndNoNewFileIsMade)
{
    // With two molecules of one atom each, these four lines make two complete scenes.
    const std::string scenes = "1.0 1.0 1.0\n2.0 2.0 2.0\n3.0 3.0 3.0\n4.0 4.0 4.0\n";
    struct Case {
        std::string name;
        int stopAt;  // the run is stopped before this step (0: never)
        std::function<void(const RunContext&)> run;
    };
    std::vector<Case> cases = {
        {"make, stopped before scene 1", 1, [&](const RunContext& ctx) { MakeQZ(makeInputs(scenes), 0, ctx); }},
        {"make, stopped while passing over the scenes before its range", 1,
         [&](const RunContext& ctx) {
             MakeInputs in = makeInputs(scenes);
             // Asking for scene 2 alone makes the run pass over scene 1 first, so a stop at step 1
             // falls before anything in range.
             in.firstScene = in.lastScene = 2;
             MakeQZ(in, 0, ctx);
         }},
        {"make, the input ends inside scene 1", 0,
         [&](const RunContext& ctx) { MakeQZ(makeInputs("1.0 1.0 1.0\n2.0 2.0"), 0, ctx); }},
        {"make, nan as the first coordinate", 0,
         [&](const RunContext& ctx) { MakeQZ(makeInputs("nan" + scenes.substr(3)), 0, ctx); }},
    };
    // Adds one stopped-before-scene-1 case for each file operation in the table.
    for (const FileOperationFacts& row : FileOperationTable) {
        if (row.operation == FileOperation::ToPositionFile)
            continue;  // a position file keeps whatever lines were written
        // Connect takes the second file, whose start time follows on from the first. Every other
        // operation gets the first file twice.
        const std::string& input2 = row.operation == FileOperation::Connect ? next : first;
        // row is captured by copy because the loop variable ends with each pass, while the lambda
        // runs later.
        cases.push_back({std::string(row.command) + ", stopped before scene 1", 1, [&, row](const RunContext& ctx) {
                             RunFileOperation(row.operation, {first, input2, out}, test::DefaultDialogs(), ctx);
                         }});
    }
    const std::string sentence = "Nothing could be kept; " + QuotedPath(out) + " was left as it was.";
    for (const Case& c : cases) {
        for (const bool older : {false, true}) {
            SCOPED_TRACE(c.name + (older ? ", over an older file" : ", no older file"));
            // Removes what the last pass may have left, so each pass starts from the state it
            // names.
            fs::remove(out);
            if (older)
                test::WriteText(out, "an older file");
            test::RecordingContext rec(c.stopAt);
            std::string said;
            // The sentence arrives either as the progress text after a stop, or as the message of
            // an Error thrown on bad input. Whichever comes is checked.
            try {
                c.run(rec.ctx);
                said = rec.progress.keptAfterStop;
            } catch (const Error& e) {
                said = e.what();
            }
            EXPECT_NE(said.find(sentence), std::string::npos) << said;
            if (older)
                EXPECT_EQ(test::ReadText(out), "an older file");
            else
                EXPECT_FALSE(fs::exists(out));
            // The directory holds first.qz, next.qz and p.dat, plus keep.qz when it was already
            // there. Any further entry is a leftover temporary file.
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), older ? 4 : 3)
                << "no temporary file left";
        }
    }
}

} // namespace
} // namespace rv
