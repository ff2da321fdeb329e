#include "qzformat/QZSceneFile.h"

#include "common/Errors.h"
#include "common/PrintableText.h"
#include "qzformat/QZCodec.h"
#include "qzformat/QZReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <istream>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rv {
namespace {

// Records are read in blocks that stay in the processor's cache while they
// are decoded, so a scene's bytes cross memory once.
constexpr std::size_t BlockBytes = 1 << 18;

template <typename T>
T Load(const std::uint8_t* in)
{
    T value;
    std::memcpy(&value, in, sizeof value);
    return value;
}

// The codec's decoding of one record, inlined into the loops over a block:
// on a little-endian host each field is one load. A QZ16 atom number widens
// without sign, a coordinate with it.
TAtomRecord Atom32(const std::uint8_t* in)
{
    return {in[0], Load<std::int32_t>(in + 1), Load<std::int32_t>(in + 5), Load<std::int32_t>(in + 9)};
}
TAtomRecord Atom16(const std::uint8_t* in)
{
    return {in[0], Load<std::int16_t>(in + 1), Load<std::int16_t>(in + 3), Load<std::int16_t>(in + 5)};
}
TBondRecord Bond32(const std::uint8_t* in) { return {in[0], Load<std::int32_t>(in + 1), Load<std::int32_t>(in + 5)}; }
TBondRecord Bond16(const std::uint8_t* in) { return {in[0], Load<std::uint16_t>(in + 1), Load<std::uint16_t>(in + 3)}; }

constexpr bool LittleEndianHost = std::endian::native == std::endian::little;

} // namespace

// The file's bytes from its start, through the file's descriptor. A read
// that fails ends them, as it ends QZReader's stream, so a folder or an
// unreadable file is refused as QZReader refuses it.
class QZSceneFile::FrontInput : public std::streambuf {
public:
    explicit FrontInput(int fd) : fd_(fd) {}

protected:
    int_type underflow() override
    {
        ssize_t got = 0;
        do {
            got = ::pread(fd_, piece_.data(), piece_.size(), static_cast<off_t>(offset_));
        } while (got < 0 && errno == EINTR);
        if (got <= 0)
            return traits_type::eof();
        offset_ += got;
        setg(piece_.data(), piece_.data(), piece_.data() + got);
        return traits_type::to_int_type(piece_[0]);
    }

private:
    int fd_;
    std::int64_t offset_ = 0;
    std::array<char, 1 << 16> piece_{};
};

template <typename Record, typename Decode>
void QZSceneFile::readRecords(std::int64_t offset, std::span<Record> records, int recordBytes, Decode decode)
{
    const std::size_t perBlock = BlockBytes / static_cast<std::size_t>(recordBytes);
    for (std::size_t first = 0; first < records.size();) {
        const std::size_t n = std::min(perBlock, records.size() - first);
        readBytes(offset, std::span(block_).first(n * static_cast<std::size_t>(recordBytes)));
        const std::uint8_t* in = block_.data();
        for (std::size_t i = 0; i < n; ++i, in += recordBytes)
            records[first + i] = decode(in);
        offset += static_cast<std::int64_t>(n) * recordBytes;
        first += n;
    }
}

QZSceneFile::QZSceneFile(std::string path)
    : path_(std::move(path)), fd_(::open(path_.c_str(), O_RDONLY | O_CLOEXEC))
{
    // The viewer and qztool stats say why a file cannot be opened; the file
    // operations, which read through QZReader, call it no QZ file.
    if (!fd_)
        throw FileError(fmt::format("Cannot open the file {}: {}.", QuotedPath(path_), std::strerror(errno)));
    // The front is read through the same descriptor as the scenes, so both
    // come from one file even when another replaces it at the path meanwhile.
    FrontInput front(fd_.get());
    std::istream in(&front);
    const QZFront f = ReadQZFront(in, path_);
    width_ = f.width;
    header_ = f.header;
    sizes_ = ReadSizeTable(in, header_, path_);
    refresh();
}

QZSceneFile::~QZSceneFile() = default;

void QZSceneFile::refresh()
{
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0)
        throw FileError(fmt::format("The file {} cannot be read: {}.", path_, std::strerror(errno)));
    const std::int64_t scenesBytes = static_cast<std::int64_t>(st.st_size) - FileBytesBeforeScenes(header_, width_);
    const std::int64_t sceneBytes = SceneBytes(header_, width_);
    const std::int64_t onDisk = sceneBytes > 0 ? scenesBytes / sceneBytes : header_.NScene;
    completeScenes_ = static_cast<int>(std::clamp<std::int64_t>(onDisk, 0, header_.NScene));
}

std::int64_t QZSceneFile::sceneOffset(int k) const
{
    return FileBytesBeforeScenes(header_, width_) + std::int64_t{k - 1} * SceneBytes(header_, width_);
}

void QZSceneFile::readScene(int k, std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds)
{
    if (k < 1 || k > completeScenes_)
        throw FileError(fmt::format("The file {} holds {} complete scenes of the {} its header announces; scene {} is not among them.",
                                    path_, completeScenes_, header_.NScene, k));
    if (std::ssize(atoms) != AtomsPerScene(header_) || std::ssize(bonds) != header_.NBond)
        throw std::invalid_argument("scene buffers of the wrong size");
    const QZWidth w = width_;
    const std::int64_t atomsAt = sceneOffset(k);
    const std::int64_t bondsAt = atomsAt + AtomsPerScene(header_) * AtomRecordBytes(w);
    if (block_.empty())
        block_.resize(BlockBytes);
    if constexpr (LittleEndianHost) {
        if (w == QZWidth::QZ32) {
            readRecords(atomsAt, atoms, AtomRecordBytes(w), Atom32);
            readRecords(bondsAt, bonds, BondRecordBytes(w), Bond32);
        } else {
            readRecords(atomsAt, atoms, AtomRecordBytes(w), Atom16);
            readRecords(bondsAt, bonds, BondRecordBytes(w), Bond16);
        }
    } else {
        readRecords(atomsAt, atoms, AtomRecordBytes(w), [w](const std::uint8_t* in) { return DecodeAtom(in, w); });
        readRecords(bondsAt, bonds, BondRecordBytes(w), [w](const std::uint8_t* in) { return DecodeBond(in, w); });
    }
}

void QZSceneFile::readBytes(std::int64_t offset, std::span<std::uint8_t> into) const
{
    std::uint8_t* at = into.data();
    std::int64_t bytes = std::ssize(into);
    while (bytes > 0) {
        const ssize_t got = ::pread(fd_.get(), at, static_cast<std::size_t>(bytes), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw FileError(fmt::format("The file {} cannot be read at byte {}: {}.", path_, offset,
                                        got < 0 ? std::strerror(errno) : "it ends there"));
        at += got;
        offset += got;
        bytes -= got;
    }
}

} // namespace rv
