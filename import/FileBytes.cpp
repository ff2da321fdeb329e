/*
 * Reads a file unchanged through stdio, counting the bytes read so that mostBytesLeft can report
 * the file's size minus that count.
 */
#include "import/FileBytes.h"

#include "common/Errors.h"
#include "common/PrintableText.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace rv {

FileBytes::FileBytes(const std::string& path) : path_(path)
{
    file_ = std::fopen(path_.c_str(), "rb");
    if (!file_)
        throw FileError(fmt::format("Cannot open {}: {}.", QuotedPath(path_), std::strerror(errno)));
    // With no stdio buffer, reads go straight into the caller's buffer.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

FileBytes::~FileBytes()
{
    std::fclose(file_);
}

std::size_t FileBytes::read(char* to, std::size_t count)
{
    const std::size_t got = std::fread(to, 1, count, file_);
    if (std::ferror(file_))
        throw FileError(fmt::format("{} cannot be read: {}.", QuotedPath(path_), std::strerror(errno)));
    bytesRead_ += got;
    return got;
}

std::uint64_t FileBytes::mostBytesLeft() const
{
    struct stat st {};
    // A failed fstat, or a file that shrank below what was already read, gives 0 instead of an
    // unsigned wrap-around.
    if (fstat(fileno(file_), &st) != 0 || static_cast<std::uint64_t>(st.st_size) < bytesRead_)
        return 0;
    return static_cast<std::uint64_t>(st.st_size) - bytesRead_;
}

} // namespace rv
