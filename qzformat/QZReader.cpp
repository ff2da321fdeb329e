#include "qzformat/QZReader.h"

#include "common/Errors.h"
#include "qzformat/QZSignature.h"
#include "qzformat/QZStreams.h"

#include <fmt/format.h>

#include <filesystem>

namespace rv {
namespace {
constexpr std::size_t StreamBufferBytes = 1 << 20;
}

QZReader::QZReader(std::string path, Reading reading) : path_(std::move(path))
{
    // Only a reader of scenes gains by the large buffer: filling it would
    // make opening for the header alone read a megabyte.
    if (reading == Reading::Scenes) {
        buffer_.reset(new char[StreamBufferBytes]);
        in_.rdbuf()->pubsetbuf(buffer_.get(), StreamBufferBytes);
    }
    in_.open(path_, std::ios::binary);
    const auto width = in_ ? DetectQZWidth(in_) : std::nullopt;
    if (!width)
        throw Refusal(path_ + " is not QZ file!");
    width_ = *width;
    if (!ReadHeader(in_, width_, header_))
        throw FileError(fmt::format("The file {} ends inside its header.", path_));
    for (auto [name, count] : {std::pair{"MolType", header_.MolType}, {"NMol", header_.NMol},
                               {"NBond", header_.NBond}, {"NScene", header_.NScene}}) {
        if (count < 0)
            throw FileError(fmt::format("The file {} has a damaged header: {} is {}.", path_, name, count));
    }
    std::error_code ec;
    fileBytes_ = static_cast<std::int64_t>(std::filesystem::file_size(path_, ec));
    if (ec)
        fileBytes_ = -1;  // not a regular file (a pipe): the reads will tell
    if (reading == Reading::HeaderOnly || fileBytes_ < 0)
        return;
    const std::int64_t beforeScenes = FileBytesBeforeScenes(header_, width_);
    if (fileBytes_ < beforeScenes)
        throwEndsInsideSizes();
    if (header_.NScene > 0 && fileBytes_ < beforeScenes + SceneBytes(header_, width_))
        throwEndsInsideScene(1);
}

QZReader::~QZReader() = default;

std::vector<double> QZReader::readSizes()
{
    if (fileBytes_ >= 0 && fileBytes_ < FileBytesBeforeScenes(header_, width_))
        throwEndsInsideSizes();
    std::vector<double> sizes(SizeCount(header_));
    if (!ReadSizes(in_, static_cast<std::int64_t>(sizes.size()), sizes.data()))
        throwEndsInsideSizes();
    return sizes;
}

void QZReader::readScene(std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds)
{
    const int scene = scenesDone_ + 1;
    if (scene > header_.NScene)
        throwEndsInsideScene(scene);
    if (!ReadAtoms(in_, width_, static_cast<std::int64_t>(atoms.size()), atoms.data()) ||
        !ReadBonds(in_, width_, static_cast<std::int64_t>(bonds.size()), bonds.data()))
        throwEndsInsideScene(scene);
    scenesDone_ = scene;
}

void QZReader::skipScenes(int count)
{
    for (int i = 0; i < count; ++i) {
        const int scene = scenesDone_ + 1;
        if (scene > header_.NScene || !in_.ignore(SceneBytes(header_, width_)) ||
            in_.gcount() != SceneBytes(header_, width_))
            throwEndsInsideScene(scene);
        scenesDone_ = scene;
    }
}

void QZReader::throwEndsInsideSizes() const
{
    throw FileError(fmt::format("The file {} ends inside its size table.", path_));
}

void QZReader::throwEndsInsideScene(int scene) const
{
    throw FileError(fmt::format("The file {} ends inside scene {} of the {} its header announces.",
                                path_, scene, header_.NScene));
}

} // namespace rv
