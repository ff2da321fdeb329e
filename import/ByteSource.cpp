/*
 * Picks how a trajectory file's bytes are read. CompressionOf inspects the first four bytes of the
 * file, and OpenByteSource returns GzipBytes, ZstdBytes or plain FileBytes to match.
 */
#include "import/ByteSource.h"

#include "import/FileBytes.h"
#include "import/GzipBytes.h"
#ifdef REVEDUDOD_HAS_ZSTD
#include "import/ZstdBytes.h"
#endif

#include "common/Errors.h"
#include "common/PrintableText.h"

#include <fmt/format.h>

#include <array>
#include <cstdio>

namespace rv {
namespace {

enum class Compression { None, Gzip, Zstd };

// Told by the first bytes, never by the name.
Compression CompressionOf(const std::string& path)
{
    std::array<unsigned char, 4> magic{};
    std::size_t got = 0;
    // A file that cannot be opened reads as uncompressed, so FileBytes's constructor is the one
    // that reports the open failure.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        got = std::fread(magic.data(), 1, magic.size(), f);
        std::fclose(f);
    }
    if (got >= 2 && magic[0] == 0x1f && magic[1] == 0x8b)
        return Compression::Gzip;
    // Gzip is recognised from two bytes, zstd only from all four.
    if (got == 4 && magic == std::array<unsigned char, 4>{0x28, 0xb5, 0x2f, 0xfd})
        return Compression::Zstd;
    return Compression::None;
}

} // namespace

std::unique_ptr<ByteSource> OpenByteSource(const std::string& path)
{
    switch (CompressionOf(path)) {
    case Compression::Gzip:
        return std::make_unique<GzipBytes>(path);
    case Compression::Zstd:
#ifdef REVEDUDOD_HAS_ZSTD
        return std::make_unique<ZstdBytes>(path);
#else
        // Without libzstd, zstd data is refused rather than read as text.
        throw FileError(fmt::format("{} is zstd data, which this build cannot read (it was built without "
                                    "libzstd); decompress it with zstd -d.", QuotedPath(path)));
#endif
    case Compression::None:
        break;
    }
    return std::make_unique<FileBytes>(path);
}

} // namespace rv
