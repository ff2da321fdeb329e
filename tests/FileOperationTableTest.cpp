// The table of the six file operations against the operations themselves:
// each row runs its own operation, reads Input File 2 exactly when the row
// says so, and hands its output to the desktop exactly when the row says so.
#include "fileops/FileOperationTable.h"
#include "fileops/MoleculeList.h"
#include "fileops/RunFileOperation.h"
#include "tests/support/DefaultDialogs.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rv {
namespace {

class FileOperationRows : public testing::Test {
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

    // Connecting joins the file that goes on; combining takes two files of the same times.
    const std::string& input2For(FileOperation operation) const
    {
        return operation == FileOperation::Connect ? next : first;
    }

    test::TempDir dir;
    std::string first = dir.file("first.qz");
    std::string next = dir.file("next.qz");
    std::string out = dir.file("out");
};

TEST_F(FileOperationRows, EachRowRunsItsOperationAndOpensItsOutputAsItSays)
{
    for (const FileOperationFacts& row : FileOperationTable) {
        SCOPED_TRACE(std::string(row.command));
        test::RecordingContext rec;
        ASSERT_EQ(RunFileOperation(row.operation, {first, input2For(row.operation), out}, test::DefaultDialogs(), rec.ctx),
                  RunOutcome::Done);
        EXPECT_EQ(rec.progress.captions, std::vector<std::string>{std::string(row.caption)});
        EXPECT_EQ(rec.shell.opened, row.opensOutput ? std::vector<std::string>{out} : std::vector<std::string>{});
        EXPECT_TRUE(rec.notices.messages.empty());
    }
}

TEST_F(FileOperationRows, OnlyTheRowsOfTwoInputsNeedInputFile2)
{
    for (const FileOperationFacts& row : FileOperationTable) {
        SCOPED_TRACE(std::string(row.command));
        std::filesystem::remove(out);
        test::RecordingContext rec;
        const RunOutcome outcome = RunFileOperation(row.operation, {first, "", out}, test::DefaultDialogs(), rec.ctx);
        EXPECT_EQ(outcome, ReadsInputFile2(row.operation) ? RunOutcome::Nothing : RunOutcome::Done);
        EXPECT_EQ(std::filesystem::exists(out), !ReadsInputFile2(row.operation));
    }
}

} // namespace
} // namespace rv
