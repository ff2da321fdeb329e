#include "qzformat/QZWriter.h"

#include "common/Errors.h"
#include "common/PrintableText.h"
#include "qzformat/QZCodec.h"
#include "qzformat/PackedScene.h"
#include "qzformat/QZSignature.h"
#include "qzformat/QZStreams.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace rv {

void CheckHeaderFits(const TQZHeader& h, QZWidth width)
{
    const std::int64_t limit = width == QZWidth::QZ16 ? 65535 : INT32_MAX;
    for (auto [name, count] : {std::pair{"MolType", h.MolType}, {"NMol", h.NMol},
                               {"NBond", h.NBond}, {"NScene", h.NScene}}) {
        if (count < 0)
            throw Refusal(fmt::format("{} {} is negative.", name, count));
        if (count > limit)
            throw Refusal(DoesNotFitQZ16(name, count, "0 to 65535"));
    }
}

QZWriter::QZWriter(std::string path, QZWidth width)
    : path_(std::move(path)), width_(width), file_(path_), out_(&file_)
{
    const auto signature = SignatureOf(width_);
    out_.write(signature.data(), static_cast<std::streamsize>(signature.size()));
}

QZWriter::~QZWriter()
{
    stop();
}

void QZWriter::writeHeader(const TQZHeader& h)
{
    CheckHeaderFits(h, width_);
    header_ = h;
    WriteHeader(out_, width_, h);
    headerWritten_ = true;
    throwIfFailed();
}

void QZWriter::writeSizes(std::span<const double> sizes)
{
    WriteSizes(out_, static_cast<std::int64_t>(sizes.size()), sizes.data());
    throwIfFailed();
}

void QZWriter::writeScene(std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds)
{
    CheckSceneFits(width_, scenesWritten_ + 1, atoms, bonds);
    WriteAtoms(out_, width_, static_cast<std::int64_t>(atoms.size()), atoms.data());
    WriteBonds(out_, width_, static_cast<std::int64_t>(bonds.size()), bonds.data());
    sceneWritten();
}

void QZWriter::writePackedScene(std::span<const std::uint8_t> atoms, std::span<const std::uint8_t> bonds)
{
    for (std::span<const std::uint8_t> bytes : {atoms, bonds}) {
        if (!bytes.empty())  // an empty vector's data may be null, which no write may be given
            out_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    sceneWritten();
}

void QZWriter::sceneWritten()
{
    // A viewer follows the file by the scenes on disk: a slow run's scene
    // waits in the buffer a second at most.
    const auto now = std::chrono::steady_clock::now();
    if (now - handedOverAt_ >= std::chrono::seconds(1)) {
        file_.flushBuffer();
        handedOverAt_ = now;
    }
    throwIfFailed();
    ++scenesWritten_;
}

void QZWriter::finish()
{
    if (finished_)
        return;
    if (!headerWritten_ || scenesWritten_ != header_.NScene || !file_.flushBuffer()) {
        stop();  // the header must say what the file holds
        if (file_.failed())
            throw FileError(fmt::format("{} {}", file_.failureMessage(), keptSentence()));
        return;
    }
    finished_ = true;
    keptFile_ = true;
    scenesKept_ = scenesWritten_;
    try {
        file_.commit();
    } catch (FileError& e) {
        keptFile_ = false;
        e.addContext(keptSentence());
        throw;
    }
}

void QZWriter::throwIfFailed()
{
    if (out_.bad() || file_.failed())
        throw FileError(file_.failureMessage());
}

// Keeps the complete scenes that reached the disk: the file is cut after
// the last of them (never made longer) and its header rewritten to their
// number.
void QZWriter::stop() noexcept
{
    if (finished_)
        return;
    finished_ = true;
    file_.flushBuffer();  // a failure leaves bytesOnDisk() telling what is there
    const std::int64_t before = FileBytesBeforeScenes(header_, width_);
    if (!headerWritten_ || file_.bytesOnDisk() < before) {
        file_.discard();
        return;
    }
    const std::int64_t sceneBytes = SceneBytes(header_, width_);
    scenesKept_ = std::min<std::int64_t>(
        scenesWritten_, sceneBytes > 0 ? (file_.bytesOnDisk() - before) / sceneBytes : scenesWritten_);
    if (scenesKept_ == 0 && header_.NScene > 0) {
        // A file without scenes is worth less than an older file of its name.
        file_.discard();
        return;
    }
    try {
        if (file_.seekable()) {
            TQZHeader h = header_;
            h.NScene = static_cast<std::int32_t>(scenesKept_);
            std::array<std::uint8_t, 80> bytes;
            EncodeHeader(h, width_, bytes.data());
            if (!file_.cutTo(before + scenesKept_ * sceneBytes) ||
                !file_.patch(SignatureBytes, bytes.data(), static_cast<std::size_t>(HeaderBytes(width_)))) {
                file_.discard();
                return;
            }
        }
        file_.commit();
        keptFile_ = true;
    } catch (...) {
        // The system would not let the file be finished: nothing is kept.
        file_.discard();
    }
}

std::string NothingKeptSentence(const std::string& path)
{
    return fmt::format("Nothing could be kept; {} was left as it was.", QuotedPath(path));
}

std::string QZWriter::keptSentence(std::string_view written) const
{
    if (!keptFile_)
        return NothingKeptSentence(path_);
    return fmt::format("{} keeps the {} complete scene{} {}.", QuotedPath(path_), scenesKept_,
                       scenesKept_ == 1 ? "" : "s", written);
}

} // namespace rv
