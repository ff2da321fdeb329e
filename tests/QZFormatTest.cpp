/*
 * Checks the QZ byte format beneath the reader and writer. It covers file lengths derived from
 * header counts, exact byte images for both widths, how 16-bit fields widen when decoded and
 * narrow when encoded, and how the leading signature decides the width. Each length is checked
 * against both the file on disk and CompleteFileBytes, so the two must agree.
 */
#include "qzformat/QZCodec.h"
#include "qzformat/QZSignature.h"
#include "qzformat/QZWriter.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rv {
namespace {

using test::Bytes;

struct SizeCase {
    int molType, nMol, nBond, nScene;
    QZWidth width;
    std::uintmax_t bytes;
};

TEST(QZFormat, FileLengthFollowsFromTheHeader)
{
    // Length is signature 32 + header (80 in QZ32, 72 in QZ16) + 8 per size + scenes, with atoms
    // of 13 or 7 bytes and bonds of 9 or 5. The first case is 32 + 80 + 2*8 + 3*(20*13 + 5*9) =
    // 1043.
    const SizeCase cases[] = {
        {2, 10, 5, 3, QZWidth::QZ32, 1043},
        {2, 10, 5, 3, QZWidth::QZ16, 615},
        {0, 5, 0, 2, QZWidth::QZ32, 32 + 80 + 5 * 8 + 2 * 5 * 13},  // MolType 0: one size per molecule
        {3, 4, 2, 1, QZWidth::QZ16, 32 + 72 + 3 * 8 + 12 * 7 + 2 * 5},
        {3, 4, 2, 0, QZWidth::QZ32, 32 + 80 + 3 * 8},  // no scenes: ends after the size table
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.molType << " " << c.nMol << " " << c.nBond << " " << c.nScene);
        const TQZHeader h = test::MakeHeader(c.molType, c.nMol, c.nBond, c.nScene);
        const std::string path = dir.file("f.qz");
        test::MakeQZFile(path, c.width, h);
        EXPECT_EQ(std::filesystem::file_size(path), c.bytes);
        EXPECT_EQ(CompleteFileBytes(h, c.width), static_cast<std::int64_t>(c.bytes));
    }
}

// Writes the low `bytes` bytes of value, lowest first. With 2 bytes, -150 as uint32 leaves 0x6A
// 0xFF, its 16-bit two's complement form.
void AppendLE(Bytes& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void AppendDouble(Bytes& out, double value) { AppendLE(out, std::bit_cast<std::uint64_t>(value), 8); }

// The whole file written out by hand: one molecule of one atom, one bond, one scene.
Bytes HandMadeFile(QZWidth width)
{
    // n is the width of every count, coordinate and atom number. The eight header doubles and the
    // size entry stay 8 bytes in both widths.
    const int n = width == QZWidth::QZ32 ? 4 : 2;
    const auto signature = SignatureOf(width);
    Bytes out(signature.begin(), signature.end());
    for (int count : {1, 1, 1, 1})
        AppendLE(out, static_cast<std::uint64_t>(count), n);
    for (double value : {-15.0, 15.0, 0.0, 30.5, -1.25, 40.0, 5.5, 0.002})
        AppendDouble(out, value);
    AppendDouble(out, 1.0);                                 // size table
    out.push_back(14);                                      // atom colour
    for (std::int32_t coordinate : {-150, 32767, -32768})  // X Y Z
        AppendLE(out, static_cast<std::uint32_t>(coordinate), n);
    out.push_back(126);  // bond colour, atoms 1 and 65535
    AppendLE(out, 1, n);
    AppendLE(out, 65535, n);
    return out;
}

TEST(QZFormat, ByteImagesOfBothWidths)
{
    test::TempDir dir;
    for (QZWidth width : {QZWidth::QZ16, QZWidth::QZ32}) {
        SCOPED_TRACE(width == QZWidth::QZ16 ? "QZ16" : "QZ32");
        const std::string path = dir.file("hand.qz");
        QZWriter writer(path, width);
        writer.writeHeader(test::MakeHeader(1, 1, 1, 1));
        writer.writeSizes(std::vector<double>{1.0});
        const TAtomRecord atom{14, -150, 32767, -32768};
        const TBondRecord bond{126, 1, 65535};
        writer.writeScene({&atom, 1}, {&bond, 1});
        writer.finish();
        // The writer's output must equal the hand-built image byte for byte, so MakeHeader(1, 1,
        // 1, 1) must yield the counts and doubles HandMadeFile lays out.
        EXPECT_EQ(test::ReadBytes(path), HandMadeFile(width));
    }
}

TEST(QZFormat, SixteenBitValuesWidenBySign)
{
    // 0xFFFF is 65535 as a count or atom number and -1 as a coordinate.
    Bytes header(72, 0);
    // MolType is the first count, so its bytes 0xFFFF read as unsigned 65535, not -1.
    header[0] = header[1] = 0xFF;
    EXPECT_EQ(DecodeHeader(header.data(), QZWidth::QZ16).MolType, 65535);

    // Colour 3, then X = 0xFFFF (-1), Y = 0xFF6A (-150) and Z = 0x8000 (-32768), each
    // little-endian and sign-extended.
    const std::uint8_t atom[7] = {3, 0xFF, 0xFF, 0x6A, 0xFF, 0x00, 0x80};
    const TAtomRecord a = DecodeAtom(atom, QZWidth::QZ16);
    EXPECT_EQ(a, (TAtomRecord{3, -1, -150, -32768}));

    // Atom numbers are unsigned: FF FF gives 65535 and 01 00 gives 1.
    const std::uint8_t bond[5] = {255, 0xFF, 0xFF, 0x01, 0x00};
    EXPECT_EQ(DecodeBond(bond, QZWidth::QZ16), (TBondRecord{255, 65535, 1}));

    std::uint8_t written[7];
    EncodeAtom({0, -150, 0, 0}, QZWidth::QZ16, written);
    EXPECT_EQ(written[1], 0x6A);
    EXPECT_EQ(written[2], 0xFF);
}

TEST(QZFormat, SignatureDecidesTheWidth)
{
    std::string zeroed(QZ32Signature);
    zeroed[10] = '\0';
    const struct {
        std::string bytes;
        std::optional<QZWidth> width;
    } cases[] = {
        {std::string(QZ16Signature) + "anything", QZWidth::QZ16},
        {std::string(QZ32Signature), QZWidth::QZ32},
        {zeroed, std::nullopt},
        {std::string(QZ16Signature).substr(0, 31), std::nullopt},
        {"Num. of Mol. 1\n100\n", std::nullopt},
        {"", std::nullopt},
    };
    // Only the first 32 bytes decide. Extra bytes after the QZ16 signature still give QZ16, while
    // a zeroed byte, 31 bytes, text or nothing give no width.
    for (const auto& c : cases) {
        std::istringstream in(c.bytes);
        EXPECT_EQ(DetectQZWidth(in), c.width);
    }
    // The path form returns no width, rather than throwing, when the file cannot be opened.
    EXPECT_EQ(DetectQZWidth(std::string("/no/such/file.qz")), std::nullopt);
}

} // namespace
} // namespace rv
