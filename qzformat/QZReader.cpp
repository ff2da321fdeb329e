/*
 * Opens a QZ file of either width and reads it front to back: signature and header on
 * construction, then the size table, then scenes read or skipped one at a time. When opening for
 * scenes, lengths are checked up front. A regular file is checked against its size on disk. A pipe
 * has its size table and first scene read ahead into a PrefetchedInput, which then becomes the
 * stream's buffer so later reads see those bytes again. A shortfall throws FileError naming the
 * file and, for scenes, the scene number. scenesDone_ and bytesRead_ track progress for callers.
 */
#include "qzformat/QZReader.h"

#include "common/Errors.h"
#include "common/PrintableText.h"
#include "qzformat/QZCodec.h"
#include "qzformat/QZSignature.h"
#include "qzformat/QZStreams.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>

namespace rv {
namespace {

constexpr std::size_t StreamBufferBytes = 1 << 20;

[[noreturn]] void ThrowEndsInsideSizes(const std::string& path)
{
    throw FileError(fmt::format("The file {} ends inside its size table.", QuotedPath(path)));
}

} // namespace

QZFront ReadQZFront(std::istream& in, const std::string& path)
{
    // A stream that failed to open gets the same Refusal as one without a signature.
    const auto width = in ? DetectQZWidth(in) : std::nullopt;
    if (!width)
        throw Refusal(path + " is not QZ file!");
    QZFront front{*width, {}};
    const TQZHeader& h = front.header;
    if (!ReadHeader(in, front.width, front.header))
        throw FileError(fmt::format("The file {} ends inside its header.", QuotedPath(path)));
    // A QZ32 count above INT32_MAX decodes as negative. Size arithmetic such as SceneBytes relies
    // on counts being non-negative, so any negative count is refused here.
    for (auto [name, count] : {std::pair{"MolType", h.MolType}, {"NMol", h.NMol}, {"NBond", h.NBond},
                               {"NScene", h.NScene}}) {
        if (count < 0)
            throw FileError(fmt::format("The file {} has a damaged header: {} is {}.", QuotedPath(path), name, count));
    }
    return front;
}

std::vector<double> ReadSizeTable(std::istream& in, const TQZHeader& h, const std::string& path)
{
    // Read piece by piece: through a pipe the table grows only as far as
    // the data goes, whatever the header announces.
    constexpr std::int64_t EntriesAPiece = 1 << 16;
    // One piece holds 65536 entries, 524288 bytes.
    std::array<char, EntriesAPiece * SizeEntryBytes> bytes;
    std::vector<double> sizes;
    const std::int64_t n = SizeCount(h);
    while (static_cast<std::int64_t>(sizes.size()) < n) {
        // Example: n = 150000 is read in pieces of 65536, 65536 and 18928 entries.
        const std::int64_t count = std::min(EntriesAPiece, n - static_cast<std::int64_t>(sizes.size()));
        in.read(bytes.data(), count * SizeEntryBytes);
        // A short piece throws even when earlier pieces were complete, so no partial table is
        // returned.
        if (in.gcount() != count * SizeEntryBytes)
            ThrowEndsInsideSizes(path);
        for (std::int64_t i = 0; i < count; ++i)
            sizes.push_back(DecodeSize(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * SizeEntryBytes));
    }
    return sizes;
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
    const QZFront front = ReadQZFront(in_, path_);
    width_ = front.width;
    header_ = front.header;
    // For example, 32 + 80 = 112 bytes in QZ32.
    bytesRead_ = SignatureBytes + HeaderBytes(width_);
    std::error_code ec;
    fileBytes_ = static_cast<std::int64_t>(std::filesystem::file_size(path_, ec));
    if (ec)
        fileBytes_ = -1;  // not a regular file (a pipe): the reads will tell
    if (reading == Reading::HeaderOnly)
        return;
    if (fileBytes_ < 0) {
        prefetchFirstScene();
        return;
    }
    const std::int64_t beforeScenes = FileBytesBeforeScenes(header_, width_);
    // A file shorter than its size table is refused before anything is read or sized from the
    // header.
    if (fileBytes_ < beforeScenes)
        throwEndsInsideSizes();
    // NScene 0 needs no scene bytes. A saturated SceneBytes exceeds any real remainder, so it is
    // refused here too.
    if (header_.NScene > 0 && fileBytes_ - beforeScenes < SceneBytes(header_, width_))
        throwEndsInsideScene(1);
}

QZReader::~QZReader() = default;

// A pipe has no length to check: its size table and first scene are read
// ahead instead, piece by piece, so a short input is refused as a short file
// is, before anything is sized by its header, and memory grows only with
// the data that really comes.
void QZReader::prefetchFirstScene()
{
    const std::int64_t sizeBytes = FileBytesBeforeScenes(header_, width_) - SignatureBytes - HeaderBytes(width_);
    const std::int64_t sceneBytes = header_.NScene > 0 ? SceneBytes(header_, width_) : 0;
    // Adding to a saturated scene size would overflow, so wanted stays at that value, which no
    // pipe can deliver.
    const std::int64_t wanted = IsSaturated(sceneBytes) ? sceneBytes : sizeBytes + sceneBytes;
    constexpr std::int64_t PieceBytes = std::int64_t{1} << 20;
    std::string ahead;
    // ahead grows by at most 1 MiB per step, so memory follows the bytes the pipe really delivers.
    // A short read means the pipe has ended.
    while (static_cast<std::int64_t>(ahead.size()) < wanted) {
        const std::size_t had = ahead.size();
        const std::int64_t piece = std::min(PieceBytes, wanted - static_cast<std::int64_t>(had));
        ahead.resize(had + static_cast<std::size_t>(piece));
        in_.read(ahead.data() + had, piece);
        ahead.resize(had + static_cast<std::size_t>(in_.gcount()));
        if (in_.gcount() < piece)
            break;
    }
    // Too few bytes for the size table is reported as such first; otherwise the shortfall lies
    // inside scene 1.
    if (static_cast<std::int64_t>(ahead.size()) < sizeBytes)
        throwEndsInsideSizes();
    if (static_cast<std::int64_t>(ahead.size()) < wanted)
        throwEndsInsideScene(1);
    prefetched_ = std::make_unique<PrefetchedInput>(std::move(ahead), *in_.rdbuf());
    // ifstream's own rdbuf() takes no argument and hides the setter, so the qualified name reaches
    // basic_ios's rdbuf(sb). The open filebuf stays underneath as PrefetchedInput's source.
    in_.std::istream::rdbuf(prefetched_.get());
}

std::vector<double> QZReader::readSizes()
{
    // A regular file too short for its table is refused before reading. For a pipe, ReadSizeTable
    // finds the end by itself.
    if (fileBytes_ >= 0 && fileBytes_ < FileBytesBeforeScenes(header_, width_))
        throwEndsInsideSizes();
    std::vector<double> sizes = ReadSizeTable(in_, header_, path_);
    // This is added only after the whole table has been read.
    bytesRead_ += SizeCount(header_) * SizeEntryBytes;
    return sizes;
}

std::int64_t QZReader::readToEnd()
{
    std::int64_t count = 0;
    // With n at its maximum, ignore has no count limit and stops only at end of input, setting
    // eofbit. eofbit alone leaves the stream true, so gcount is added before the break. An already
    // failed stream yields a count of 0.
    while (in_.ignore(std::numeric_limits<std::streamsize>::max()) || in_.gcount() > 0) {
        count += in_.gcount();
        if (in_.eof())
            break;
    }
    bytesRead_ += count;
    return count;
}

void QZReader::readScene(std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds)
{
    // Scenes are numbered from 1.
    const int scene = scenesDone_ + 1;
    // Reading past the last scene is reported as ending inside scene NScene + 1.
    if (scene > header_.NScene)
        throwEndsInsideScene(scene);
    // The bonds follow the atoms within a scene. The caller sizes the spans to AtomsPerScene and
    // NBond records.
    if (!ReadAtoms(in_, width_, static_cast<std::int64_t>(atoms.size()), atoms.data()) ||
        !ReadBonds(in_, width_, static_cast<std::int64_t>(bonds.size()), bonds.data()))
        throwEndsInsideScene(scene);
    // The count advances only after a scene has been read whole.
    scenesDone_ = scene;
}

void QZReader::skipScenes(int count)
{
    for (int i = 0; i < count; ++i) {
        const int scene = scenesDone_ + 1;
        // ignore still succeeds when it hits end of input early, so gcount is compared with the
        // scene size to catch a short skip.
        if (scene > header_.NScene || !in_.ignore(SceneBytes(header_, width_)) ||
            in_.gcount() != SceneBytes(header_, width_))
            throwEndsInsideScene(scene);
        scenesDone_ = scene;
    }
}

void QZReader::throwEndsInsideSizes() const
{
    ThrowEndsInsideSizes(path_);
}

void QZReader::throwEndsInsideScene(int scene) const
{
    // For example: "The file ... ends inside scene 3 of the 10 its header announces."
    throw FileError(fmt::format("The file {} ends inside scene {} of the {} its header announces.",
                                QuotedPath(path_), scene, header_.NScene));
}

} // namespace rv
