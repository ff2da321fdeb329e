/*
 * Stream output goes into a 1 MiB put area that overflow, xsputn, sync and commit drain through
 * writeAll. writeAll counts the bytes the system accepted and, for a temporary file, asks
 * BackgroundSync for a flush each time flushEveryBytes_ more have reached the disk. The
 * constructor either opens a non-regular target in place or makes a temporary file beside it.
 * commit then finishes the flushes, sets the mode, syncs, closes and renames; discard, also run by
 * the destructor, closes and unlinks whatever commit left. gOutputsOpen counts open descriptors
 * for the stop-signal handler.
 */
#include "common/OutputFile.h"

#include "common/Errors.h"
#include "common/PrintableText.h"
#include "common/WritingMark.h"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace rv {
namespace {

constexpr std::size_t BufferBytes = std::size_t{1} << 20;

// Outputs of this process that are open, for a signal handler to read.
std::atomic<int> gOutputsOpen{0};

// Bits a new file gets: 0666 less the process's umask.
unsigned NewFileMode()
{
    // umask can only be read by setting it, so it is set to 0 and restored at once; a umask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

OutputFile::OutputFile(const std::string& path, const GrowingFlush& growing)
    : path_(path), target_(WrittenTarget(path)), buffer_(std::make_unique_for_overwrite<char[]>(BufferBytes)),
      flushEveryBytes_(growing.everyBytes)
{
    setp(buffer_.get(), buffer_.get() + BufferBytes);
    struct stat st {};
    const bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throwSystemError("Cannot create the file", EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe cannot be replaced: it is written as it is.
        fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0)
            throwSystemError("Cannot create the file", errno);
        ++gOutputsOpen;
        return;
    }
    if (exists && access(target_.c_str(), W_OK) != 0)
        throwSystemError("Cannot create the file", errno);
    // These bits are applied to the finished file by fchmod at commit, since mkostemp creates the
    // file with mode 0600.
    mode_ = exists ? (st.st_mode & 07777) : NewFileMode();

    std::string pattern = TemporaryPattern(target_);
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        throwSystemError("Cannot create the file", errno);
    ++gOutputsOpen;
    MarkBeingWritten(fd_);  // so that a viewer can follow the file by the target's name
    temporary_ = pattern;
    temporaryFd_ = true;
    flusher_ = growing.flush ? std::make_unique<BackgroundSync>(fd_, growing.flush)
                             : std::make_unique<BackgroundSync>(fd_);
}

OutputFile::~OutputFile()
{
    discard();
}

std::string OutputFile::failureMessage() const
{
    return fmt::format("Cannot write the file {}: {}.", QuotedPath(path_), std::strerror(error_));
}

void OutputFile::throwSystemError(const char* what, int error) const
{
    throw FileError(fmt::format("{} {}: {}.", what, QuotedPath(path_), std::strerror(error)));
}

bool OutputFile::writeAll(const char* data, std::size_t n)
{
    if (failed())
        return false;
    while (n > 0) {
        const ssize_t written = ::write(fd_, data, n);
        if (written < 0) {
            // A write cut off by a signal before it wrote anything is retried.
            if (errno == EINTR)
                continue;
            error_ = errno;
            return false;
        }
        // A write that accepts nothing is failed as EIO, so the loop cannot spin.
        if (written == 0) {
            error_ = EIO;
            return false;
        }
        bytesOnDisk_ += written;
        // The distance is measured from the last request: with the 32 MiB default and 1 MiB
        // writes, requests go at 32, 64 and 96 MiB.
        if (flusher_ && bytesOnDisk_ - flushAskedAt_ >= flushEveryBytes_) {
            flusher_->request();
            flushAskedAt_ = bytesOnDisk_;
        }
        data += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

bool OutputFile::flushBuffer()
{
    const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    if (n == 0)
        return !failed();
    if (!writeAll(pbase(), n))
        return false;
    setp(buffer_.get(), buffer_.get() + BufferBytes);
    return true;
}

OutputFile::int_type OutputFile::overflow(int_type c)
{
    if (!flushBuffer())
        return traits_type::eof();
    // An EOF argument only flushes; any other char goes first into the emptied buffer.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize OutputFile::xsputn(const char* data, std::streamsize n)
{
    const auto room = epptr() - pptr();
    if (n <= room) {
        std::memcpy(pptr(), data, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    // Larger than the room left: out with the buffer, then the block itself.
    if (!flushBuffer() || !writeAll(data, static_cast<std::size_t>(n)))
        return 0;
    return n;
}

int OutputFile::sync()
{
    return flushBuffer() ? 0 : -1;
}

bool OutputFile::cutTo(std::int64_t bytes)
{
    if (!seekable() || bytes > bytesOnDisk_)
        return false;
    return ftruncate(fd_, static_cast<off_t>(bytes)) == 0;
}

bool OutputFile::patch(std::int64_t offset, const void* data, std::size_t n)
{
    // Only bytes already on disk may be overwritten, so a patch never lengthens the file.
    if (!seekable() || offset + static_cast<std::int64_t>(n) > bytesOnDisk_)
        return false;
    return pwrite(fd_, data, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
}

void OutputFile::commit()
{
    // After an earlier failure the buffered rest is dropped, and commit goes on with the bytes
    // already on disk.
    if (!failed() && !flushBuffer())
        throw FileError(failureMessage());
    if (!temporaryFd_) {
        closeFile();
        return;
    }
    // The flusher is joined before the descriptor is closed, and a failure it saw is reported even
    // if fsync now succeeds.
    if (const int error = flusher_->finish(); error != 0)
        throwSystemError("Cannot write the file", error);
    if (fchmod(fd_, static_cast<mode_t>(mode_)) != 0 || fsync(fd_) != 0)
        throwSystemError("Cannot write the file", errno);
    if (closeFile() != 0)
        throwSystemError("Cannot write the file", errno);
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        throwSystemError("Cannot put in place the file", errno);
    // The name is cleared so that discard, run by the destructor, unlinks nothing by the temporary
    // name.
    temporary_.clear();
    // The new name is durable once the folder is.
    const std::string folder = std::filesystem::path(target_).parent_path().string();
    // A target given without a folder lies in the current one.
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

int OutputFile::closeFile() noexcept
{
    const int result = close(fd_);
    fd_ = -1;
    --gOutputsOpen;
    return result;
}

bool OutputsOpen() noexcept
{
    return gOutputsOpen.load() > 0;
}

void OutputFile::discard() noexcept
{
    if (flusher_)
        flusher_->finish();  // before the file is closed under it
    // closeFile set fd_ to -1, so a file already closed by commit is not closed again.
    if (fd_ >= 0)
        closeFile();
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
}

} // namespace rv
