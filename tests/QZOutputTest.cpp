// The output writer puts its file in place only when the run ends, keeps
// what an older file's owner chose, and never claims more than reached the disk.
#include "common/BackgroundSync.h"
#include "common/Errors.h"
#include "common/OutputFile.h"
#include "common/PrintableText.h"
#include "qzformat/QZFileInfo.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZWriter.h"
#include "runframe/RunFrame.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rv {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder with out.qz as its output. h is MolType 2, so writeScenes passes
// two sizes to match SizeCount(h).
class QZOutput : public testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.file("out.qz");
    const TQZHeader h = test::MakeHeader(2, 50, 10, 6);  // scenes of 100 x 13 + 10 x 9 = 1390 bytes

    // Writes the header, the sizes and `scenes` scenes.
    void writeScenes(QZWriter& writer, int scenes) const
    {
        writer.writeHeader(h);
        writer.writeSizes(std::vector<double>{1.0, 2.0});
        for (int k = 1; k <= scenes; ++k) {
            const auto scene = test::PatternScene(h, k);
            writer.writeScene(scene.atoms, scene.bonds);
        }
    }

    // Names in the folder other than the ones given: left-over temporary files.
    std::vector<std::string> strayFiles(std::initializer_list<std::string> known) const
    {
        std::vector<std::string> stray;
        // Lists the output's own folder. Any name outside `known` was left there by the writer,
        // and the tests expect none.
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
            const std::string name = entry.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end())
                stray.push_back(name);
        }
        return stray;
    }
};

// The scenes a file on disk holds, checked to be a complete file.
int CompleteScenes(const std::string& path)
{
    // Returns the header's NScene. That equals the scenes on disk only because complete() first
    // confirms the length matches what the header implies.
    const QZFileInfo info = InspectQZFile(path);
    EXPECT_TRUE(info.complete()) << path;
    return info.header.NScene;
}

TEST_F(QZOutput, AnOlderFileStaysUntilTheRunEnds)
{
    test::WriteText(path, "an older file");
    {
        QZWriter writer(path, QZWidth::QZ32);
        writeScenes(writer, 3);
        // While the writer runs, path still holds the older text, so the scenes go to another file
        // that finish() puts in its place.
        EXPECT_EQ(test::ReadText(path), "an older file") << "written under another name";
        writer.finish();
    }
    // h announces 6 scenes but only 3 were written. The installed file is complete with NScene 3,
    // so the count on disk is rewritten to the scenes written.
    EXPECT_EQ(CompleteScenes(path), 3);
    EXPECT_TRUE(strayFiles({"out.qz"}).empty());
}

TEST_F(QZOutput, ARunThatEndsEarlyReplacesTheOlderFileWithTheCompleteScenes)
{
    // Stopped (the writer left before finish) after some scenes puts a valid
    // shorter file in place; stopped before any scene, or failed before the
    // header, leaves the older file.
    struct Case {
        const char* name;
        int scenes;            // -1: not even the header
        std::optional<int> kept;  // nullopt: the older file stays
    };
    for (const Case& c : {Case{"stopped after 2 scenes", 2, 2}, Case{"stopped before any scene", 0, std::nullopt},
                          Case{"error before the header", -1, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        test::WriteText(path, "an older file");
        {
            QZWriter writer(path, QZWidth::QZ16);
            // A negative count skips even writeHeader. The writer is then destroyed without
            // finish(), as a stopped run leaves it.
            if (c.scenes >= 0)
                writeScenes(writer, c.scenes);
        }
        if (c.kept)
            EXPECT_EQ(CompleteScenes(path), *c.kept);
        else
            EXPECT_EQ(test::ReadText(path), "an older file");
        EXPECT_TRUE(strayFiles({"out.qz"}).empty());
    }
}

TEST_F(QZOutput, KeepsPermissionBitsAndFollowsLinks)
{
    test::WriteText(path, "old");
    // 0640 is not a usual default mode, so finding it again shows the new file took over the old
    // one's permission bits.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::string link = dir.file("link.qz");
    // The link target is relative to the link's own folder, so the writer must resolve it there to
    // reach out.qz.
    fs::create_symlink("out.qz", link);  // relative, as links usually are
    {
        QZWriter writer(link, QZWidth::QZ32);
        writeScenes(writer, h.NScene);
        writer.finish();
    }
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(CompleteScenes(path), h.NScene);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(strayFiles({"out.qz", "link.qz"}).empty());
}

TEST_F(QZOutput, OutputsThatCannotBeMadeGiveTheSystemsReason)
{
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    fs::create_directory(dir.file("folder"));
    // Each reason is the system's error text, set into a fixed sentence around QuotedPath.
    for (const Case& c : {Case{"missing folder", dir.file("no/such/x.qz"), "No such file or directory"},
                          Case{"a folder", dir.file("folder"), "Is a directory"}}) {
        SCOPED_TRACE(c.name);
        try {
            QZWriter writer(c.path, QZWidth::QZ32);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot create the file " + QuotedPath(c.path) + ": " + c.reason + ".");
        }
    }
}

// The file size limit (with SIGXFSZ ignored, as `ulimit -f` and `trap '' XFSZ`
// in a shell) makes writes fail at a chosen byte, as a full disk does.
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard one, so the destructor can raise it back.
    // SIGXFSZ is ignored first because its default action ends the process; with it ignored, a
    // write past the limit fails with EFBIG instead.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(QZOutput, WriteFailuresKeepOnlyWhatReachedTheDisk)
{
    // For h in QZ32 the scenes start at 32 + 80 + 2*8 = 128 and each takes 1390 bytes, so "inside
    // scene 4" is byte 128 + 3*1390 + 7 = 4305.
    const std::int64_t before = FileBytesBeforeScenes(h, QZWidth::QZ32);
    const std::int64_t scene = SceneBytes(h, QZWidth::QZ32);
    struct Case {
        const char* name;
        std::int64_t limit;
        std::optional<int> kept;  // nullopt: nothing kept, the older file stays
        const char* sentence;
    };
    // A limit inside scene 1 keeps nothing, just like one inside the header. A limit exactly at
    // the end of scene 1 (byte 1518) keeps that scene, so a scene counts only when all of its
    // bytes were written.
    const Case cases[] = {
        {"inside the signature", 10, std::nullopt, "Nothing could be kept; <qz> was left as it was."},
        {"inside the size table", before - 3, std::nullopt, "Nothing could be kept; <qz> was left as it was."},
        {"inside scene 1", before + 100, std::nullopt, "Nothing could be kept; <qz> was left as it was."},
        {"inside scene 4", before + 3 * scene + 7, 3, "<qz> keeps the 3 complete scenes written before."},
        {"just after scene 1", before + scene, 1, "<qz> keeps the 1 complete scene written before."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteText(path, "an older file");
        std::string message;
        {
            // The limit covers the writer's whole life, including its destructor as the throw
            // unwinds. It is lifted before the file is examined.
            FileSizeLimit limit(static_cast<rlim_t>(c.limit));
            try {
                QZWriter writer(path, QZWidth::QZ32);
                writeScenes(writer, h.NScene);
                writer.finish();
                ADD_FAILURE() << "no error";
            } catch (const FileError& e) {
                message = e.what();
            }
        }
        std::string sentence = c.sentence;
        sentence.replace(sentence.find("<qz>"), 4, QuotedPath(path));
        EXPECT_NE(message.find("File too large"), std::string::npos) << message;
        EXPECT_NE(message.find(sentence), std::string::npos) << message;
        if (c.kept) {
            EXPECT_EQ(CompleteScenes(path), *c.kept);
            // The kept file is the cut-short output, never padded past the byte where writing
            // stopped.
            EXPECT_LE(static_cast<std::int64_t>(fs::file_size(path)), c.limit) << "never extended";
        } else {
            EXPECT_EQ(test::ReadText(path), "an older file");
        }
        EXPECT_TRUE(strayFiles({"out.qz"}).empty());
    }
}

// The flushes of a growing output, counted; a flush fails with `failWith`
// (0: it is made).
std::atomic<int> gFlushes{0};
int gFailWith = 0;

// Passed as GrowingFlush's flush. It counts every call, and when gFailWith is set it returns -1
// with that errno instead of calling fdatasync.
int CountedFlush(int fd)
{
    ++gFlushes;
    if (gFailWith == 0)
        return fdatasync(fd);
    errno = gFailWith;
    return -1;
}

// A long output is flushed to the disk as it grows, on the way; a flush
// that fails fails the commit, which then keeps nothing; a write that fails
// after some flushes keeps what reached the disk.
TEST_F(QZOutput, LongOutputsAreFlushedAsTheyGrow)
{
    constexpr std::int64_t MB = 1 << 20;
    // Eight blocks of 1 MB, each filled with its own index 0 to 7, so the file's last byte tells
    // which block ended it.
    std::vector<char> block(MB);
    struct Case {
        const char* name;
        std::int64_t sizeLimit;  // 0: none
        int failWith;
        const char* error;  // nullptr: the commit succeeds
    };
    const Case cases[] = {
        {"whole", 0, 0, nullptr},
        {"a write fails after 6.5 MB", 13 * MB / 2, 0, nullptr},
        {"a flush fails", 0, EIO, "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteText(path, "an older file");
        gFlushes = 0;
        gFailWith = c.failWith;
        // A limit set here makes writes past it fail inside the loop below. sputn is called
        // without a try, so that failure shows only in failed() and in the file's length.
        std::optional<FileSizeLimit> sizeLimit;
        if (c.sizeLimit > 0)
            sizeLimit.emplace(static_cast<rlim_t>(c.sizeLimit));
        std::string error;
        bool writeFailed = false;
        {
            OutputFile out(path, GrowingFlush{MB, CountedFlush});
            for (int m = 0; m < 8; ++m) {
                std::fill(block.begin(), block.end(), static_cast<char>(m));
                out.sputn(block.data(), MB);
            }
            try {
                // A failed flush makes commit() throw and leaves the older file. An earlier write
                // failure still lets it succeed with the bytes that reached the disk.
                out.commit();
            } catch (const FileError& e) {
                error = e.what();
            }
            writeFailed = out.failed();
        }
        sizeLimit.reset();
        // Asked for after each MB; requests that come while a flush runs are served together.
        EXPECT_GE(gFlushes, 1) << "flushed on the way";
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(test::ReadText(path), "an older file");
        } else {
            EXPECT_EQ(error, "");
            const std::int64_t expected = c.sizeLimit > 0 ? c.sizeLimit : 8 * MB;
            EXPECT_EQ(writeFailed, c.sizeLimit > 0);
            ASSERT_EQ(static_cast<std::int64_t>(fs::file_size(path)), expected);
            std::ifstream in(path, std::ios::binary);
            in.seekg(expected - 1);
            // The last byte's block is expected / MB, less one when the length ends on a block
            // boundary: 8 MB gives 7 and 6.5 MB gives 6.
            EXPECT_EQ(in.get(), static_cast<int>(expected / MB - (expected % MB == 0)));
        }
        EXPECT_TRUE(strayFiles({"out.qz"}).empty());
    }
    gFailWith = 0;
}

TEST(BackgroundSync, GivesTheErrorOfTheFirstFailedFlush)
{
    test::TempDir dir;
    // A regular file, which fdatasync accepts, and a pipe, which it rejects with EINVAL.
    const int file = open(dir.file("f").c_str(), O_WRONLY | O_CREAT, 0600);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    struct Case {
        const char* name;
        int fd;
        int requests;
        int error;
    };
    const Case cases[] = {
        {"a file", file, 3, 0},
        {"a pipe, which cannot be flushed", pipeEnds[1], 2, EINVAL},
        {"nothing asked for", pipeEnds[1], 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackgroundSync sync(c.fd);
        for (int r = 0; r < c.requests; ++r) {
            ASSERT_EQ(write(c.fd, "x", 1), 1);
            sync.request();
        }
        // finish() returns 0 or the errno of the first failed flush. On the pipe with no request
        // it gives 0, so no flush is tried unless one was asked for; a second call must repeat the
        // result.
        EXPECT_EQ(sync.finish(), c.error);
        EXPECT_EQ(sync.finish(), c.error) << "asked again";
    }
    for (const int fd : {file, pipeEnds[0], pipeEnds[1]})
        close(fd);
}

TEST(QZSizes, HugeHeaderCountsNeverWrap)
{
    test::TempDir dir;
    const std::string path = dir.file("huge.qz");
    // With all four counts at INT32_MAX, the complete length saturates rather than wrapping, and
    // one QZ16 scene's byte count stays positive.
    TQZHeader h = test::MakeHeader(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX);
    EXPECT_TRUE(IsSaturated(CompleteFileBytes(h, QZWidth::QZ32)));
    EXPECT_GT(SceneBytes(h, QZWidth::QZ16), 0);
    // 112 bytes: signature and header only.
    test::Bytes bytes(112);
    {
        QZWriter writer(path, QZWidth::QZ32);
        // The counts are zeroed after the writer is built and before writeHeader, giving a valid
        // 112-byte file of signature and header only.
        h.NScene = 0;
        h.MolType = h.NMol = h.NBond = 0;
        writer.writeHeader(h);
        writer.finish();
    }
    bytes = test::ReadBytes(path);
    // Writes INT32_MAX straight into the four 4-byte counts after the 32-byte signature, lowest
    // byte first.
    for (int field = 0; field < 4; ++field) {
        const std::uint32_t big = INT32_MAX;
        for (int b = 0; b < 4; ++b)
            bytes[32 + 4 * field + b] = static_cast<std::uint8_t>(big >> (8 * b));
    }
    test::WriteBytes(path, bytes);
    const QZFileInfo info = InspectQZFile(path);
    EXPECT_FALSE(info.complete());
    // The expected length must exceed the 112 real bytes with no complete scene, and the info text
    // must say so with "more than".
    EXPECT_GT(info.expectedBytes, info.fileBytes);
    EXPECT_EQ(info.completeScenes, 0);
    EXPECT_NE(FormatInfoText(info).find("more than"), std::string::npos);
}

TEST(QZSizes, SceneBuffersBeyondMemoryAreRefusedWithTheirCounts)
{
    const TQZHeader h = test::MakeHeader(1000, INT32_MAX, 5, 1);
    try {
        SceneBuffers buffers(h);
        FAIL() << "no refusal";
    } catch (const Refusal& e) {
        // rfind from position 0 matches only at the start, so this checks that the message begins
        // with the atom count and its two factors.
        EXPECT_EQ(std::string(e.what()).rfind("One scene of 2147483647000 atoms (MolType 1000 x NMol 2147483647) and "
                                              "5 bonds needs ",
                                              0),
                  0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("GB of memory, more than can be had."), std::string::npos);
    }
}

} // namespace
} // namespace rv
