#pragma once
// A binary output written beside its target under a temporary name and
// renamed over the target when it is committed. A run that fails before
// anything could be kept, or that is killed outright, leaves an older file
// of the target's name untouched; two runs on one target each leave a whole
// file of their own. The class is the stream buffer of the output, and it
// knows how many bytes the system really accepted.
#include "common/BackgroundSync.h"

#include <cstdint>
#include <memory>
#include <streambuf>
#include <string>

namespace rv {

// How a temporary file is flushed to the disk as it grows.
struct GrowingFlush {
    std::int64_t everyBytes = std::int64_t{32} << 20;  // a flush each time this much more was written
    BackgroundSync::Flush flush = nullptr;              // fdatasync, unless a test counts them
};

class OutputFile : public std::streambuf {
public:
    // Prepares the output of `path`: a symbolic link is followed to the file
    // it names, a temporary file is made in that file's folder. A target
    // that is not a regular file (a terminal, a pipe, /dev/null) is written
    // in place. Throws FileError with the system's reason when the output
    // cannot be made, or when the target is a folder or may not be written.
    explicit OutputFile(const std::string& path, const GrowingFlush& growing = {});
    // Removes the temporary file unless it was committed.
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& path() const { return path_; }

    // Bytes the system accepted, from the start of the file. Whatever was
    // written after them is lost.
    std::int64_t bytesOnDisk() const { return bytesOnDisk_; }
    // True once a write failed; the buffered rest is then never written.
    bool failed() const { return error_ != 0; }
    // "Cannot write the file "x.qz": No space left on device."
    std::string failureMessage() const;

    // Writes what is buffered; false when a write failed (now or before).
    bool flushBuffer();
    // True when the output can be cut and patched (not written in place).
    bool seekable() const { return temporaryFd_; }
    // Cuts the file to `bytes`, which is never more than bytesOnDisk().
    bool cutTo(std::int64_t bytes);
    // Overwrites bytes that are already on disk.
    bool patch(std::int64_t offset, const void* data, std::size_t n);

    // Writes the rest (after a failed write: nothing more, the bytes on
    // disk are what is kept), makes the data durable (a temporary file is
    // flushed to the disk as it grows, on a thread of its own, so that
    // little is left to wait for here) and puts the file in place
    // under the target's name, with an existing target's permission bits.
    // Throws FileError with the system's reason.
    void commit();
    // Gives the output up: the temporary file is removed, the target untouched.
    void discard() noexcept;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize n) override;
    int sync() override;

private:
    bool writeAll(const char* data, std::size_t n);
    // Closes the file descriptor; close()'s result.
    int closeFile() noexcept;
    [[noreturn]] void throwSystemError(const char* what, int error) const;

    std::string path_;         // as the caller gave it, for messages
    std::string target_;       // the file that is replaced (links followed)
    std::string temporary_;    // empty when written in place
    int fd_ = -1;
    bool temporaryFd_ = false;
    unsigned mode_ = 0;        // permission bits of the finished file
    std::unique_ptr<char[]> buffer_;
    std::int64_t bytesOnDisk_ = 0;
    int error_ = 0;            // errno of the failed write
    std::unique_ptr<BackgroundSync> flusher_;  // of a temporary file
    std::int64_t flushEveryBytes_;
    std::int64_t flushAskedAt_ = 0;             // bytes on disk at the last request
};

// Whether an output of this process is open now (safe in a signal
// handler): a stop before any is has nothing to keep.
bool OutputsOpen() noexcept;

} // namespace rv
