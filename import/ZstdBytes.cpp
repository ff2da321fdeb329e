#include "import/ZstdBytes.h"

#include "common/Errors.h"
#include "common/PrintableText.h"

#include <fmt/format.h>

namespace rv {
namespace {

// The same bound as for gzip: real trajectories compress far less, and a
// count that needs more text than this is no count to trust.
constexpr std::uint64_t MostInflation = 1032;

} // namespace

ZstdBytes::ZstdBytes(const std::string& path)
    : file_(path), input_(std::make_unique_for_overwrite<char[]>(ZSTD_DStreamInSize())),
      stream_(ZSTD_createDStream())
{
    if (!stream_)
        throw FileError(fmt::format("{}: zstd cannot start.", QuotedPath(path)));
    in_.src = input_.get();
}

ZstdBytes::~ZstdBytes()
{
    ZSTD_freeDStream(stream_);
}

std::size_t ZstdBytes::read(char* to, std::size_t count)
{
    ZSTD_outBuffer out{to, count, 0};
    while (out.pos < out.size) {
        if (in_.pos == in_.size) {
            in_.size = file_.read(input_.get(), ZSTD_DStreamInSize());
            in_.pos = 0;
            if (in_.size == 0)
                break;  // the end, or data cut short, which ends where it is cut as a plain file does
        }
        const std::size_t status = ZSTD_decompressStream(stream_, &out, &in_);
        if (ZSTD_isError(status))
            throw FileError(fmt::format("{} is zstd data that cannot be read: {}.", QuotedPath(file_.path()),
                                        ZSTD_getErrorName(status)));
    }
    return out.pos;
}

std::uint64_t ZstdBytes::mostBytesLeft() const
{
    return (file_.mostBytesLeft() + (in_.size - in_.pos)) * MostInflation;
}

} // namespace rv
