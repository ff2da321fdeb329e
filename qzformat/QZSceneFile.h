#pragma once
// A QZ file opened for scenes by number: where scene k lies follows from the
// header alone, so opening reads only the front of the file and a scene is
// one positioned read, whatever the number of scenes.
#include "common/FileDescriptor.h"
#include "qzformat/QZRecords.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rv {

class QZSceneFile {
public:
    // Opens the file, once, and reads signature, header and size table.
    // Refuses what QZReader refuses ("<path> is not QZ file!", a damaged
    // header, a file ending inside its size table) with the same exceptions,
    // but a file that cannot be opened with FileError and the system's reason.
    explicit QZSceneFile(std::string path);
    ~QZSceneFile();
    QZSceneFile(const QZSceneFile&) = delete;
    QZSceneFile& operator=(const QZSceneFile&) = delete;

    const std::string& path() const { return path_; }
    QZWidth width() const { return width_; }
    const TQZHeader& header() const { return header_; }
    const std::vector<double>& sizes() const { return sizes_; }

    // Scenes wholly on disk, at most the NScene the header announces; fewer
    // for a file whose writing stopped or is still going on.
    int completeScenes() const { return completeScenes_; }
    bool complete() const { return completeScenes_ == header_.NScene; }

    // Looks at the file's length again, for a file that is still growing.
    void refresh();

    // Byte offset of scene k (from 1).
    std::int64_t sceneOffset(int k) const;

    // Reads scene k (1 to completeScenes()) into buffers of AtomsPerScene and
    // NBond records. Throws FileError naming the file and the scene when k is
    // not a complete scene or the read fails.
    void readScene(int k, std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds);

    // Fills `into` with the file's bytes from `offset`, reading again after
    // an interrupted or short read. Throws FileError naming the file, the
    // byte and the reason when a read fails or the file ends first.
    void readBytes(std::int64_t offset, std::span<std::uint8_t> into) const;

private:
    class FrontInput;
    template <typename Record, typename Decode>
    void readRecords(std::int64_t offset, std::span<Record> records, int recordBytes, Decode decode);

    std::string path_;
    FileDescriptor fd_;
    QZWidth width_ = QZWidth::QZ32;
    TQZHeader header_;
    std::vector<double> sizes_;
    int completeScenes_ = 0;
    std::vector<std::uint8_t> block_;  // bytes of records on their way to being decoded
};

} // namespace rv
