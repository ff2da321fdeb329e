#pragma once
// An output QZ file of either width, written front to back: header, size
// table, scenes. It is written beside the target and put in place when the
// run ends (see OutputFile). A writer that is stopped, or destroyed before
// finish() (a stop, an error), puts a valid file in place: the complete
// scenes that reached the disk and a header whose NScene says how many
// there are. When not one of the scenes the header announced is complete,
// nothing is put in place and an older file of the target's name stays as
// it was.
#include "common/OutputFile.h"
#include "qzformat/PackedScene.h"
#include "qzformat/QZRecords.h"

#include <chrono>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace rv {

// Refuses a header whose counts the width cannot hold (QZ16: 0 to 65535)
// or that are negative. Call it before the output is created.
void CheckHeaderFits(const TQZHeader& h, QZWidth width);

// "Nothing could be kept; \"x.qz\" was left as it was."
std::string NothingKeptSentence(const std::string& path);

class QZWriter {
public:
    // Prepares the output and writes the signature. Throws FileError.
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
    // Writes one scene's bytes, packed and checked elsewhere (PackedScene.h).
    void writePackedScene(std::span<const std::uint8_t> atoms, std::span<const std::uint8_t> bonds);

    // Scenes handed to the writer so far.
    int scenesWritten() const { return scenesWritten_; }

    // Writes the rest and puts the file in place. A file with fewer scenes
    // than its header announced is kept as stop() keeps it. Throws
    // FileError with the system's reason and what the output kept.
    void finish();

    // Ends an unfinished output: as much as reached the disk is kept as
    // complete scenes and put in place with NScene rewritten to their
    // number; with none of them, nothing is put in place. Safe to call
    // more than once.
    void stop() noexcept;
    // True when a write failed; failureMessage() gives the system's reason.
    bool failed() const { return file_.failed(); }
    std::string failureMessage() const { return file_.failureMessage(); }
    // After stop(): what the output kept, as a sentence
    // ("\"x.qz\" keeps the 3 complete scenes written before."), or that
    // nothing could be kept. `written` ends it: "written before" after an
    // error's own sentence, "written" after a stop.
    std::string keptSentence(std::string_view written = "written before") const;
    // After stop(): the scenes the file kept (0 when none was put in place).
    std::int64_t scenesKept() const { return keptFile_ ? scenesKept_ : 0; }

private:
    // After a scene's bytes: the flush a viewer waits for, and the count.
    void sceneWritten();
    void throwIfFailed();

    std::string path_;
    QZWidth width_;
    OutputFile file_;
    std::ostream out_;
    TQZHeader header_;
    bool headerWritten_ = false;
    int scenesWritten_ = 0;
    std::chrono::steady_clock::time_point handedOverAt_ = std::chrono::steady_clock::now();
    bool finished_ = false;
    bool keptFile_ = false;      // stop() put a file in place
    std::int64_t scenesKept_ = 0;
};

} // namespace rv
