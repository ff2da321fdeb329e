#pragma once
// An input QZ file of either width: identified by its signature, header read
// on opening, then the size table and the scenes front to back.
#include "qzformat/PrefetchedInput.h"
#include "qzformat/QZRecords.h"

#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rv {

struct QZFront {
    QZWidth width;
    TQZHeader header;
};

// Signature and header from the start of `in`. Throws Refusal "<path> is
// not QZ file!" (path exactly as given) when `in` failed to open or carries
// neither signature, and FileError when it ends inside its header or its
// header holds a negative count.
QZFront ReadQZFront(std::istream& in, const std::string& path);

// The size table that follows the header. Throws FileError when `in` ends
// first.
std::vector<double> ReadSizeTable(std::istream& in, const TQZHeader& h, const std::string& path);

class QZReader {
public:
    // What the caller means to read: with Scenes, a file too short for its
    // size table and its first scene is refused on opening, before anything
    // is sized by its header (a damaged count could ask for gigabytes).
    enum class Reading { Scenes, HeaderOnly };

    // Opens the file, tests its signature and reads its header, with
    // ReadQZFront's refusals.
    explicit QZReader(std::string path, Reading reading = Reading::Scenes);
    ~QZReader();
    QZReader(const QZReader&) = delete;
    QZReader& operator=(const QZReader&) = delete;

    const std::string& path() const { return path_; }
    QZWidth width() const { return width_; }
    const TQZHeader& header() const { return header_; }

    // The size table, right after the header. Throws FileError when the file ends first.
    std::vector<double> readSizes();

    // Reads the next scene into buffers of AtomsPerScene and NBond records.
    // Throws FileError naming the file and the scene when the file ends first.
    void readScene(std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds);

    // Passes over the next `count` scenes without decoding them.
    void skipScenes(int count);

    // Reads whatever is left and tells how many bytes that was (the length
    // of a pipe is known only so).
    std::int64_t readToEnd();
    // Bytes taken from the file by the header, readSizes() and readToEnd().
    std::int64_t bytesRead() const { return bytesRead_; }

    // Scenes read or skipped so far.
    int scenesDone() const { return scenesDone_; }

private:
    void prefetchFirstScene();
    [[noreturn]] void throwEndsInsideScene(int scene) const;
    [[noreturn]] void throwEndsInsideSizes() const;

    std::string path_;
    std::unique_ptr<char[]> buffer_;
    std::ifstream in_;
    std::unique_ptr<PrefetchedInput> prefetched_;  // a pipe's bytes read ahead
    QZWidth width_ = QZWidth::QZ32;
    TQZHeader header_;
    std::int64_t fileBytes_ = -1;  // -1: not known
    int scenesDone_ = 0;
    std::int64_t bytesRead_ = 0;
};

} // namespace rv
