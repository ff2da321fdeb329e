/*
 * Moves header, atom, bond and size records between binary streams and their typed forms, one
 * width at a time. Both record loops batch records through a fixed 64 KiB stack array: the writer
 * encodes as many whole records as fit and then writes them in one call, and the reader reads that
 * many bytes and then decodes them. The byte layout of each record comes from QZCodec's encode and
 * decode functions, which each public function hands to the loops with the width captured.
 */
#include "qzformat/QZStreams.h"

#include "qzformat/QZCodec.h"

#include <algorithm>
#include <array>

namespace rv {
namespace {

// Large enough that a write call moves a good piece of a scene at once.
constexpr std::size_t ChunkBytes = 64 * 1024;

template <typename Record, typename Encode>
void WriteRecords(std::ostream& out, std::int64_t n, const Record* records, int recordBytes, Encode encode)
{
    std::array<std::uint8_t, ChunkBytes> chunk;
    // The division rounds down, so a chunk never splits a record: records of 13 bytes give 65536 /
    // 13 = 5041 per chunk, or 65533 bytes.
    const std::int64_t perChunk = ChunkBytes / recordBytes;
    for (std::int64_t done = 0; done < n;) {
        const std::int64_t count = std::min(perChunk, n - done);
        std::uint8_t* p = chunk.data();
        for (std::int64_t i = 0; i < count; ++i, p += recordBytes)
            encode(records[done + i], p);
        // Nothing here checks the write; a failure stays in the stream's state for the caller to
        // test.
        out.write(reinterpret_cast<const char*>(chunk.data()), count * recordBytes);
        done += count;
    }
}

template <typename Record, typename Decode>
bool ReadRecords(std::istream& in, std::int64_t n, Record* records, int recordBytes, Decode decode)
{
    std::array<std::uint8_t, ChunkBytes> chunk;
    const std::int64_t perChunk = ChunkBytes / recordBytes;
    for (std::int64_t done = 0; done < n;) {
        const std::int64_t count = std::min(perChunk, n - done);
        // On a short read, the records decoded from earlier chunks stay filled and this chunk's
        // and later records are left as they were, and false is returned.
        if (!in.read(reinterpret_cast<char*>(chunk.data()), count * recordBytes))
            return false;
        const std::uint8_t* p = chunk.data();
        for (std::int64_t i = 0; i < count; ++i, p += recordBytes)
            records[done + i] = decode(p);
        done += count;
    }
    return true;
}

} // namespace

void WriteHeader(std::ostream& out, QZWidth width, const TQZHeader& h)
{
    // The 80-byte array holds either width's header; only the first HeaderBytes(width) bytes are
    // written.
    std::array<std::uint8_t, 80> bytes;
    EncodeHeader(h, width, bytes.data());
    out.write(reinterpret_cast<const char*>(bytes.data()), HeaderBytes(width));
}

bool ReadHeader(std::istream& in, QZWidth width, TQZHeader& h)
{
    std::array<std::uint8_t, 80> bytes;
    if (!in.read(reinterpret_cast<char*>(bytes.data()), HeaderBytes(width)))
        return false;
    h = DecodeHeader(bytes.data(), width);
    return true;
}

void WriteAtoms(std::ostream& out, QZWidth width, std::int64_t n, const TAtomRecord* atoms)
{
    WriteRecords(out, n, atoms, AtomRecordBytes(width),
                 [width](const TAtomRecord& a, std::uint8_t* p) { EncodeAtom(a, width, p); });
}

bool ReadAtoms(std::istream& in, QZWidth width, std::int64_t n, TAtomRecord* atoms)
{
    return ReadRecords(in, n, atoms, AtomRecordBytes(width),
                       [width](const std::uint8_t* p) { return DecodeAtom(p, width); });
}

void WriteBonds(std::ostream& out, QZWidth width, std::int64_t n, const TBondRecord* bonds)
{
    WriteRecords(out, n, bonds, BondRecordBytes(width),
                 [width](const TBondRecord& b, std::uint8_t* p) { EncodeBond(b, width, p); });
}

bool ReadBonds(std::istream& in, QZWidth width, std::int64_t n, TBondRecord* bonds)
{
    return ReadRecords(in, n, bonds, BondRecordBytes(width),
                       [width](const std::uint8_t* p) { return DecodeBond(p, width); });
}

void WriteSizes(std::ostream& out, std::int64_t n, const double* sizes)
{
    WriteRecords(out, n, sizes, SizeEntryBytes, [](double s, std::uint8_t* p) { EncodeSize(s, p); });
}

bool ReadSizes(std::istream& in, std::int64_t n, double* sizes)
{
    return ReadRecords(in, n, sizes, SizeEntryBytes, [](const std::uint8_t* p) { return DecodeSize(p); });
}

} // namespace rv
