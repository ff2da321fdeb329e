#include "import/GzipBytes.h"

#include "common/Errors.h"
#include "common/PrintableText.h"

#include <fmt/format.h>

#include <limits>

namespace rv {
namespace {

constexpr std::size_t InputBytes = std::size_t{1} << 16;
// Deflate cannot make data more than 1032 times smaller.
constexpr std::uint64_t MostInflation = 1032;
// zlib's window bits for a gzip header and the largest window.
constexpr int GzipWindow = 16 + MAX_WBITS;

} // namespace

GzipBytes::GzipBytes(const std::string& path)
    : file_(path), input_(std::make_unique_for_overwrite<unsigned char[]>(InputBytes))
{
    if (inflateInit2(&stream_, GzipWindow) != Z_OK)
        fail("zlib cannot start");
}

GzipBytes::~GzipBytes()
{
    inflateEnd(&stream_);
}

void GzipBytes::fail(const char* what) const
{
    throw FileError(fmt::format("{} is gzip data that cannot be read: {}.", QuotedPath(file_.path()),
                                stream_.msg ? stream_.msg : what));
}

std::size_t GzipBytes::read(char* to, std::size_t count)
{
    stream_.next_out = reinterpret_cast<unsigned char*>(to);
    stream_.avail_out = static_cast<uInt>(std::min<std::size_t>(count, std::numeric_limits<uInt>::max()));
    while (stream_.avail_out > 0) {
        if (stream_.avail_in == 0 && !inputEnded_) {
            stream_.next_in = input_.get();
            stream_.avail_in = static_cast<uInt>(file_.read(reinterpret_cast<char*>(input_.get()), InputBytes));
            inputEnded_ = stream_.avail_in == 0;
        }
        // Data cut short (a dump still being written) ends where it is cut,
        // as a plain file does: the reader finds the frame it ends inside.
        if (stream_.avail_in == 0)
            break;
        if (memberEnded_) {
            // Another member follows the one that ended.
            if (inflateReset(&stream_) != Z_OK)
                fail("zlib cannot go on");
            memberEnded_ = false;
        }
        const int status = inflate(&stream_, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            memberEnded_ = true;
        else if (status != Z_OK && status != Z_BUF_ERROR)
            fail("the compressed data is broken");
    }
    return count - stream_.avail_out;
}

std::uint64_t GzipBytes::mostBytesLeft() const
{
    return (file_.mostBytesLeft() + stream_.avail_in) * MostInflation;
}

} // namespace rv
