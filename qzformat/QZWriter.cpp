#include "qzformat/QZWriter.h"

#include "common/Errors.h"
#include "qzformat/QZSignature.h"
#include "qzformat/QZStreams.h"

#include <fmt/format.h>

#include <filesystem>

namespace rv {
namespace {

constexpr std::size_t StreamBufferBytes = 1 << 20;

std::string DoesNotFit(const std::string& what, std::int64_t value, const char* range)
{
    return fmt::format("{} {} does not fit in QZ16 ({}); make a QZ32 file instead.", what, value, range);
}

} // namespace

void CheckHeaderFits(const TQZHeader& h, QZWidth width)
{
    const std::int64_t limit = width == QZWidth::QZ16 ? 65535 : INT32_MAX;
    for (auto [name, count] : {std::pair{"MolType", h.MolType}, {"NMol", h.NMol},
                               {"NBond", h.NBond}, {"NScene", h.NScene}}) {
        if (count < 0)
            throw Refusal(fmt::format("{} {} is negative.", name, count));
        if (count > limit)
            throw Refusal(DoesNotFit(name, count, "0 to 65535"));
    }
}

QZWriter::QZWriter(std::string path, QZWidth width)
    : path_(std::move(path)), width_(width), buffer_(new char[StreamBufferBytes])
{
    out_.rdbuf()->pubsetbuf(buffer_.get(), StreamBufferBytes);
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_)
        throw FileError(fmt::format("Cannot create the file {}.", path_));
    const auto signature = SignatureOf(width_);
    out_.write(signature.data(), static_cast<std::streamsize>(signature.size()));
}

QZWriter::~QZWriter()
{
    if (!finished_)
        closeValid();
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

void QZWriter::checkSceneFits(std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds) const
{
    if (width_ != QZWidth::QZ16)
        return;
    const int scene = scenesWritten_ + 1;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        for (auto [axis, value] : {std::pair{'X', atoms[i].X}, {'Y', atoms[i].Y}, {'Z', atoms[i].Z}}) {
            if (value < INT16_MIN || value > INT16_MAX)
                throw Refusal(DoesNotFit(fmt::format("In scene {} the {} coordinate of atom {}", scene, axis, i + 1),
                                         value, "-32768 to 32767"));
        }
    }
    for (std::size_t i = 0; i < bonds.size(); ++i) {
        if (bonds[i].Color == UnusedBondColor)
            continue;  // its atom numbers mean nothing; the low 16 bits do
        for (std::int32_t atom : {bonds[i].Atom1, bonds[i].Atom2}) {
            if (atom < 0 || atom > UINT16_MAX)
                throw Refusal(DoesNotFit(fmt::format("In scene {} bond {} names atom", scene, i + 1), atom,
                                         "0 to 65535"));
        }
    }
}

void QZWriter::writeScene(std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds)
{
    checkSceneFits(atoms, bonds);
    WriteAtoms(out_, width_, static_cast<std::int64_t>(atoms.size()), atoms.data());
    WriteBonds(out_, width_, static_cast<std::int64_t>(bonds.size()), bonds.data());
    throwIfFailed();
    ++scenesWritten_;
}

void QZWriter::finish()
{
    out_.close();
    throwIfFailed();
    finished_ = true;
    if (headerWritten_ && scenesWritten_ != header_.NScene)
        closeValid();  // fewer scenes than announced: the header must say so
}

void QZWriter::throwIfFailed() const
{
    if (out_.fail() || out_.bad())
        throw FileError(fmt::format("Cannot write the file {}.", path_));
}

// Cuts the file after the last complete scene and rewrites NScene to the
// number of scenes it holds.
void QZWriter::closeValid() noexcept
{
    finished_ = true;
    out_.close();
    if (!headerWritten_)
        return;
    try {
        TQZHeader h = header_;
        h.NScene = scenesWritten_;
        std::error_code ec;
        std::filesystem::resize_file(path_, static_cast<std::uintmax_t>(CompleteFileBytes(h, width_)), ec);
        std::fstream file(path_, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(SignatureBytes);
        WriteHeader(file, width_, h);
    } catch (...) {
        // Nothing more can be done for a file the system will not let us fix.
    }
}

} // namespace rv
