#pragma once
// An output QZ file of either width, written front to back: header, size
// table, scenes. A writer that is destroyed before finish() (a stop, an
// error) leaves a valid file: the complete scenes written and a header whose
// NScene says how many there are.
#include "qzformat/QZRecords.h"

#include <fstream>
#include <memory>
#include <span>
#include <string>

namespace rv {

// Refuses a header whose counts the width cannot hold (QZ16: 0 to 65535)
// or that are negative. Call it before the output is created.
void CheckHeaderFits(const TQZHeader& h, QZWidth width);

class QZWriter {
public:
    // Creates (or empties) the file and writes the signature. Throws FileError.
    QZWriter(std::string path, QZWidth width);
    ~QZWriter();
    QZWriter(const QZWriter&) = delete;
    QZWriter& operator=(const QZWriter&) = delete;

    const std::string& path() const { return path_; }
    QZWidth width() const { return width_; }

    void writeHeader(const TQZHeader& h);
    void writeSizes(std::span<const double> sizes);

    // Writes one scene, atoms then bonds. In QZ16 a coordinate outside
    // -32768..32767 or an atom number of a used bond outside 0..65535 is
    // refused before any byte of the scene is written.
    void writeScene(std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds);

    int scenesWritten() const { return scenesWritten_; }

    // Flushes and closes; throws FileError when the data did not reach the disk.
    void finish();

private:
    void checkSceneFits(std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds) const;
    void throwIfFailed() const;
    void closeValid() noexcept;

    std::string path_;
    QZWidth width_;
    std::unique_ptr<char[]> buffer_;
    std::ofstream out_;
    TQZHeader header_;
    bool headerWritten_ = false;
    int scenesWritten_ = 0;
    bool finished_ = false;
};

} // namespace rv
