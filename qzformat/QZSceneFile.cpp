#include "qzformat/QZSceneFile.h"

#include "common/Errors.h"
#include "qzformat/QZCodec.h"
#include "qzformat/QZReader.h"

#include <fmt/format.h>

#include <stdexcept>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rv {
namespace {

// Records are read in blocks that stay in the processor's cache while they
// are decoded, so a scene's bytes cross memory once.
constexpr std::int64_t BlockBytes = 1 << 16;

template <typename Record, typename Decode>
void ReadRecords(std::int64_t offset, std::span<Record> records, int recordBytes, Decode decode,
                 const auto& readBlock)
{
    std::array<std::uint8_t, BlockBytes> block;
    const std::int64_t perBlock = BlockBytes / recordBytes;
    for (std::size_t first = 0; first < records.size();) {
        const auto n = std::min(static_cast<std::size_t>(perBlock), records.size() - first);
        readBlock(offset, static_cast<std::int64_t>(n) * recordBytes, block.data());
        for (std::size_t i = 0; i < n; ++i)
            records[first + i] = decode(block.data() + i * static_cast<std::size_t>(recordBytes));
        offset += static_cast<std::int64_t>(n) * recordBytes;
        first += n;
    }
}

} // namespace

QZSceneFile::QZSceneFile(std::string path) : path_(std::move(path))
{
    {
        QZReader reader(path_, QZReader::Reading::HeaderOnly);
        width_ = reader.width();
        header_ = reader.header();
        sizes_ = reader.readSizes();
    }
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw FileError(fmt::format("The file {} cannot be opened: {}.", path_, std::strerror(errno)));
    refresh();
}

QZSceneFile::~QZSceneFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void QZSceneFile::refresh()
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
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

void QZSceneFile::readScene(int k, std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds) const
{
    if (k < 1 || k > completeScenes_)
        throw FileError(fmt::format("The file {} holds {} complete scenes of the {} its header announces; scene {} is not among them.",
                                    path_, completeScenes_, header_.NScene, k));
    if (std::ssize(atoms) != AtomsPerScene(header_) || std::ssize(bonds) != header_.NBond)
        throw std::invalid_argument("scene buffers of the wrong size");
    const auto read = [&](std::int64_t offset, std::int64_t bytes, std::uint8_t* into) { readBlock(offset, bytes, into); };
    const std::int64_t offset = sceneOffset(k);
    const QZWidth w = width_;
    ReadRecords(offset, atoms, AtomRecordBytes(w), [w](const std::uint8_t* in) { return DecodeAtom(in, w); }, read);
    ReadRecords(offset + AtomsPerScene(header_) * AtomRecordBytes(w), bonds, BondRecordBytes(w),
                [w](const std::uint8_t* in) { return DecodeBond(in, w); }, read);
}

void QZSceneFile::readBlock(std::int64_t offset, std::int64_t bytes, std::uint8_t* into) const
{
    while (bytes > 0) {
        const ssize_t got = ::pread(fd_, into, static_cast<std::size_t>(bytes), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw FileError(fmt::format("The file {} cannot be read at byte {}: {}.", path_, offset,
                                        got < 0 ? std::strerror(errno) : "it ends there"));
        into += got;
        offset += got;
        bytes -= got;
    }
}

} // namespace rv
