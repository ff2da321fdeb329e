/*
 * Tests QZSceneFile, which reads any scene of a QZ file by its number. Its width, header, sizes
 * and scenes must match what the sequential QZReader gives, and completeScenes counts only scenes
 * whose bytes are all present. refresh picks up scenes appended since, and foreign or damaged
 * files are refused with the same errors as QZReader. Every read goes through ReadSceneK, which
 * sizes the buffers from the file's own header.
 */
#include "qzformat/QZSceneFile.h"

#include "common/Errors.h"
#include "qzformat/QZCodec.h"
#include "qzformat/QZSignature.h"
#include "qzformat/QZStreams.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace rv {
namespace {

class QZSceneFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.file("scenes.qz");
};

// Random records within what the width can hold.
test::QZContent RandomContent(QZWidth width, const TQZHeader& h, std::mt19937& rng)
{
    // Coordinates stay within what the width holds: ±32767 for QZ16 and ±2000000000 for QZ32,
    // which fits in int.
    const int coordMax = width == QZWidth::QZ16 ? 32767 : 2000000000;
    std::uniform_int_distribution<int> coord(-coordMax, coordMax);
    std::uniform_int_distribution<int> byte(0, 255);
    // Atom numbers run from 1 to the atoms per scene, so every bond names an atom of its own
    // scene.
    std::uniform_int_distribution<int> atom(1, static_cast<int>(AtomsPerScene(h)));
    test::QZContent c{width, h, {}, {}};
    for (std::int64_t i = 0; i < SizeCount(h); ++i)
        c.sizes.push_back(std::uniform_real_distribution<double>(0.1, 3)(rng));
    for (int k = 0; k < h.NScene; ++k) {
        test::SceneData scene;
        for (std::int64_t i = 0; i < AtomsPerScene(h); ++i)
            scene.atoms.push_back({static_cast<std::uint8_t>(byte(rng)), coord(rng), coord(rng), coord(rng)});
        for (int i = 0; i < h.NBond; ++i)
            scene.bonds.push_back({static_cast<std::uint8_t>(byte(rng)), atom(rng), atom(rng)});
        c.scenes.push_back(std::move(scene));
    }
    return c;
}

test::SceneData ReadSceneK(QZSceneFile& file, int k)
{
    test::SceneData scene;
    scene.atoms.resize(static_cast<std::size_t>(AtomsPerScene(file.header())));
    scene.bonds.resize(static_cast<std::size_t>(file.header().NBond));
    file.readScene(k, scene.atoms, scene.bonds);
    return scene;
}

TEST_F(QZSceneFileTest, SceneKIsTheKthSceneOfTheSequentialReader)
{
    // A fixed seed makes the random files the same on every run.
    std::mt19937 rng(11);
    for (QZWidth width : {QZWidth::QZ16, QZWidth::QZ32}) {
        // MolType 0 and several atoms per molecule; with and without bonds;
        // a scene size (~5 kB) that spans no block and one (QZ32 ~90 kB) that spans two.
        for (const TQZHeader& h : {test::MakeHeader(0, 7, 3, 9), test::MakeHeader(3, 250, 0, 4),
                                   test::MakeHeader(2, 3500, 40, 3)}) {
            test::WriteQZ(path, RandomContent(width, h, rng));
            // The sequential reader's result is the reference that each random-access read is
            // compared with.
            const test::QZContent sequential = test::ReadQZ(path);
            QZSceneFile file(path);
            EXPECT_EQ(file.width(), width);
            EXPECT_EQ(file.header(), h);
            EXPECT_EQ(file.sizes(), sequential.sizes);
            EXPECT_TRUE(file.complete());
            // Backwards, so no order of reading is assumed.
            for (int k = h.NScene; k >= 1; --k)
                EXPECT_TRUE(ReadSceneK(file, k) == sequential.scenes[static_cast<std::size_t>(k - 1)])
                    << "scene " << k << " of MolType " << h.MolType << " NMol " << h.NMol;
        }
    }
}

TEST_F(QZSceneFileTest, ReadsASceneBeyondFourGibibytes)
{
    // A sparse file of 5.2 GB: only the scene that is read holds data.
    const TQZHeader h = test::MakeHeader(1, 1000, 1, 400000);
    // With 1000 x 13 + 9 = 13009 bytes per scene, scene 350000 starts at 120 + 349999 x 13009 =
    // 4553137111, beyond 2^32 = 4294967296.
    const int k = 350000;
    {
        std::ofstream out(path, std::ios::binary);
        out << QZ32Signature;
        WriteHeader(out, QZWidth::QZ32, h);
        WriteSizes(out, 1, std::vector<double>{2.5}.data());
    }
    const test::SceneData scene = test::PatternScene(h, k);
    // The scene is encoded by hand: 1000 atoms of 13 bytes, then the one bond at byte 13000.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(SceneBytes(h, QZWidth::QZ32)));
    for (std::size_t i = 0; i < scene.atoms.size(); ++i)
        EncodeAtom(scene.atoms[i], QZWidth::QZ32, bytes.data() + 13 * i);
    EncodeBond(scene.bonds[0], QZWidth::QZ32, bytes.data() + 13 * scene.atoms.size());
    // std::int64_t{k - 1} makes the product 64-bit; in int, 349999 x 13009 would overflow.
    const std::int64_t offset = 32 + 80 + 8 + std::int64_t{k - 1} * 13009;
    ASSERT_GT(offset, std::int64_t{1} << 32);
    // Opened without truncation, so the header and size entry stay. ftruncate then sets the full
    // length of 120 + 400000 x 13009 bytes without writing the scenes between.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, CompleteFileBytes(h, QZWidth::QZ32)), 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    ::close(fd);

    QZSceneFile file(path);
    // All 400000 scenes count as complete because the file has the full length, even though only
    // scene k holds written data.
    EXPECT_EQ(file.completeScenes(), 400000);
    EXPECT_EQ(file.sceneOffset(k), offset);
    EXPECT_TRUE(ReadSceneK(file, k) == scene);
    std::filesystem::remove(path);
}

TEST_F(QZSceneFileTest, IncompleteFileOffersItsCompleteScenes)
{
    const TQZHeader h = test::MakeHeader(2, 3, 2, 5);
    test::MakeQZFile(path, QZWidth::QZ16, h);
    auto bytes = test::ReadBytes(path);
    // In QZ16 one scene is 6 x 7 + 2 x 5 = 52 bytes.
    const std::int64_t scene = SceneBytes(h, QZWidth::QZ16);
    struct {
        std::int64_t cut;  // bytes taken off the end
        int complete;
    } const cases[] = {{0, 5}, {1, 4}, {scene, 4}, {scene + 1, 3}, {5 * scene, 0}};
    for (const auto& c : cases) {
        auto cut = bytes;
        cut.resize(cut.size() - static_cast<std::size_t>(c.cut));
        test::WriteBytes(path, cut);
        QZSceneFile file(path);
        EXPECT_EQ(file.completeScenes(), c.complete) << "cut " << c.cut;
        EXPECT_EQ(file.complete(), c.complete == 5);
        if (c.complete > 0) {
            EXPECT_TRUE(ReadSceneK(file, c.complete) == test::PatternScene(h, c.complete));
        }
        try {
            // The first scene past the complete ones must fail, naming the file and that scene.
            // For the uncut file this is scene 6, beyond the header's 5.
            ReadSceneK(file, c.complete + 1);
            FAIL() << "cut " << c.cut;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
            EXPECT_NE(std::string(e.what()).find("scene " + std::to_string(c.complete + 1)), std::string::npos);
        }
    }
}

TEST_F(QZSceneFileTest, GrowingFileShowsNewScenesAfterRefresh)
{
    const TQZHeader h = test::MakeHeader(1, 4, 0, 3);
    test::MakeQZFile(path, QZWidth::QZ32, h);
    const auto bytes = test::ReadBytes(path);
    auto partial = bytes;
    // A QZ32 scene of 4 atoms and no bonds is 52 bytes, so dropping two leaves one complete scene.
    partial.resize(partial.size() - 2 * 4 * 13);
    test::WriteBytes(path, partial);
    QZSceneFile file(path);
    EXPECT_EQ(file.completeScenes(), 1);
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out.write(reinterpret_cast<const char*>(bytes.data() + partial.size()), 4 * 13);
    }
    // After refresh() the appended scene 2 counts as complete and reads back as written.
    file.refresh();
    EXPECT_EQ(file.completeScenes(), 2);
    EXPECT_TRUE(ReadSceneK(file, 2) == test::PatternScene(h, 2));
}

TEST_F(QZSceneFileTest, DamagedAndForeignFilesAreRefusedLikeTheFileOperations)
{
    // The text is over 32 bytes, so it is refused for its signature, not for being short.
    test::WriteText(path, "not a QZ file at all, but longer than thirty-two bytes");
    try {
        QZSceneFile file(path);
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_EQ(std::string(e.what()), path + " is not QZ file!");
    }
    try {
        QZSceneFile file(dir.file("missing.qz"));
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open the file \"" + dir.file("missing.qz") + "\": No such file or directory.");
    }

    test::MakeQZFile(path, QZWidth::QZ32, test::MakeHeader(0, 4, 0, 2));
    const auto bytes = test::ReadBytes(path);
    struct {
        std::size_t keep;  // bytes kept from the front
        int negativeCountAt;  // byte of a count made negative, or -1
    } const cases[] = {{32 + 40, -1}, {32 + 80 + 8, -1}, {bytes.size(), 32 + 3}, {bytes.size(), 32 + 15}};
    for (const auto& c : cases) {
        auto damaged = bytes;
        damaged.resize(c.keep);
        if (c.negativeCountAt >= 0)
            damaged[static_cast<std::size_t>(c.negativeCountAt)] = 0x80;
        test::WriteBytes(path, damaged);
        EXPECT_THROW(QZSceneFile{path}, FileError) << "keep " << c.keep << " negative at " << c.negativeCountAt;
    }
}

} // namespace
} // namespace rv
