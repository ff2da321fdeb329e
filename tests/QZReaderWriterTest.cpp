/*
 * Round-trips QZ files through QZWriter and QZReader and checks what each refuses. Short or
 * damaged input is reported with the file and the scene where it ends, values too big for QZ16 are
 * refused before they are written, and a writer left without finish() still leaves a complete file
 * whose header counts only the scenes written. The reader is used in file order: the header from
 * the constructor, then readSizes, then readScene or skipScenes one scene at a time.
 */
#include "common/Errors.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZSignature.h"
#include "qzformat/QZStreams.h"
#include "qzformat/QZWriter.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rv {
namespace {

class QZReaderWriter : public testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.file("a.qz");
};

TEST_F(QZReaderWriter, ReadsBackWhatWasWrittenInBothWidths)
{
    const TQZHeader h = test::MakeHeader(3, 4, 3, 2);
    for (QZWidth width : {QZWidth::QZ16, QZWidth::QZ32}) {
        test::MakeQZFile(path, width, h);
        QZReader reader(path);
        // The width is detected from the file, not passed in.
        EXPECT_EQ(reader.width(), width);
        EXPECT_EQ(reader.header(), h);
        // MakeQZFile writes sizes 1.0 + i/10, three of them for MolType 3.
        EXPECT_EQ(reader.readSizes(), (std::vector<double>{1.0, 1.1, 1.2}));
        // 3 x 4 atoms and 3 bonds per scene; the same buffers are refilled for each scene.
        std::vector<TAtomRecord> atoms(12);
        std::vector<TBondRecord> bonds(3);
        for (int k = 1; k <= 2; ++k) {
            reader.readScene(atoms, bonds);
            const auto expected = test::PatternScene(h, k);
            EXPECT_EQ(atoms, expected.atoms);
            EXPECT_EQ(bonds, expected.bonds);
        }
    }
}

TEST_F(QZReaderWriter, InputThatEndsEarlyNamesFileAndScene)
{
    const TQZHeader h = test::MakeHeader(1, 3, 1, 4);
    test::MakeQZFile(path, QZWidth::QZ32, h);
    auto bytes = test::ReadBytes(path);
    // Keeps scenes 1 and 2 whole plus 5 bytes of scene 3.
    bytes.resize(FileBytesBeforeScenes(h, QZWidth::QZ32) + 2 * SceneBytes(h, QZWidth::QZ32) + 5);
    test::WriteBytes(path, bytes);

    QZReader reader(path);
    reader.readSizes();
    std::vector<TAtomRecord> atoms(3);
    std::vector<TBondRecord> bonds(1);
    reader.readScene(atoms, bonds);
    // Scene 2 is passed over, and the failure is still reported as scene 3, counted from the start
    // of the file.
    reader.skipScenes(1);
    try {
        reader.readScene(atoms, bonds);
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "The file \"" + path + "\" ends inside scene 3 of the 4 its header announces.");
    }
}

TEST_F(QZReaderWriter, DamagedHeadersAreRefused)
{
    test::MakeQZFile(path, QZWidth::QZ32, test::MakeHeader(1, 3, 1, 1));
    auto bytes = test::ReadBytes(path);
    auto cut = bytes;
    // Ends halfway through the 80-byte QZ32 header.
    cut.resize(32 + 40);
    test::WriteBytes(path, cut);
    EXPECT_THROW(QZReader{path}, FileError);

    // Sets the top bit of NMol's high byte; NMol is the second little-endian count.
    bytes[32 + 4 + 3] = 0x80;  // NMol negative
    test::WriteBytes(path, bytes);
    EXPECT_THROW(QZReader{path}, FileError);

    // Counts far beyond the file's length are refused before anything is
    // sized by them: the size table of MolType 0, then scene 1.
    struct {
        TQZHeader header;
        const char* message;
    } const beyond[] = {
        {test::MakeHeader(0, 200000000, 0, 1), "ends inside its size table"},
        {test::MakeHeader(1, 2000000000, 0, 1), "ends inside scene 1"},
    };
    for (const auto& c : beyond) {
        {
            // The file gets only the signature and header, plus one size entry for MolType 1. The
            // inner scope closes the stream before the reader opens the file.
            std::ofstream out(path, std::ios::binary);
            out << QZ32Signature;
            WriteHeader(out, QZWidth::QZ32, c.header);
            if (c.header.MolType == 1)
                out << std::string(8, '\0');  // the one size entry
        }
        try {
            QZReader reader(path);
            FAIL();
        } catch (const FileError& e) {
            // MolType 0 with 200000000 molecules needs a 1.6 GB size table, so it is refused
            // there. MolType 1 has its table but no bytes for scene 1.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }

    test::WriteText(path, "hello");
    try {
        QZReader reader(path);
        FAIL();
    } catch (const Refusal& e) {
        // A file without the signature is a Refusal, not a FileError, and carries its own message.
        EXPECT_EQ(std::string(e.what()), path + " is not QZ file!");
    }
}

TEST_F(QZReaderWriter, QZ16RefusesValuesItCannotHold)
{
    TQZHeader h = test::MakeHeader(1, 2, 2, 3);
    {
        QZWriter writer(path, QZWidth::QZ16);
        writer.writeHeader(h);
        writer.writeSizes(std::vector<double>{1.0});
        std::vector<TAtomRecord> atoms{{0, 1, 2, 3}, {0, 4, 5, 6}};
        // An unused record's atom numbers mean nothing: no refusal for them.
        std::vector<TBondRecord> bonds{{120, 1, 2}, {UnusedBondColor, 70000, -1}};
        writer.writeScene(atoms, bonds);

        // 32768 is one past the largest signed 16-bit coordinate. The refusal must name the value
        // and point to QZ32.
        atoms[1].Y = 32768;
        try {
            writer.writeScene(atoms, bonds);
            FAIL();
        } catch (const Refusal& e) {
            EXPECT_NE(std::string(e.what()).find("32768"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("QZ32"), std::string::npos) << e.what();
        }
        atoms[1].Y = -32768;
        // Y is back in range, while Atom2 65536 is one past the largest unsigned 16-bit atom
        // number.
        bonds[0].Atom2 = 65536;
        EXPECT_THROW(writer.writeScene(atoms, bonds), Refusal);
    }
    // The refused scenes wrote nothing; the header tells the one scene there is.
    QZReader reader(path);
    EXPECT_EQ(reader.header().NScene, 1);
    EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(CompleteFileBytes(reader.header(), QZWidth::QZ16)));

    // 65536 exceeds QZ16's 16-bit counts, and a negative count fits neither width; 65535, the
    // largest unsigned 16-bit value, passes.
    for (auto [count, width] : {std::pair{65536, QZWidth::QZ16}, {-1, QZWidth::QZ32}}) {
        h.NMol = count;
        EXPECT_THROW(CheckHeaderFits(h, width), Refusal);
    }
    h.NMol = 65535;
    EXPECT_NO_THROW(CheckHeaderFits(h, QZWidth::QZ16));
}

TEST_F(QZReaderWriter, WriterLeftEarlyKeepsAValidFile)
{
    const TQZHeader h = test::MakeHeader(2, 3, 2, 5);
    {
        QZWriter writer(path, QZWidth::QZ32);
        writer.writeHeader(h);
        writer.writeSizes(std::vector<double>{1.0, 2.0});
        for (int k = 1; k <= 2; ++k) {
            const auto scene = test::PatternScene(h, k);
            writer.writeScene(scene.atoms, scene.bonds);
        }
    }
    QZReader reader(path);
    // Five scenes were announced, two written, and the writer was left without finish(). The file
    // announces 2 and has exactly their length.
    EXPECT_EQ(reader.header().NScene, 2);
    EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(CompleteFileBytes(reader.header(), QZWidth::QZ32)));
}

TEST_F(QZReaderWriter, UncreatableOutputIsReported)
{
    // The constructor throws when the file cannot be created, before anything is written.
    EXPECT_THROW(QZWriter(dir.file("no/such/folder/x.qz"), QZWidth::QZ32), FileError);
}

} // namespace
} // namespace rv
