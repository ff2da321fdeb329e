#pragma once
// An open file read at given offsets, which several readers, on several
// threads, may share: a read moves no position that another relies on.
#include <cstddef>
#include <cstdint>

namespace rv {

class ReadOnlyFile {
public:
    // Takes over the open descriptor `fd`.
    explicit ReadOnlyFile(int fd) : fd_(fd) {}
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Reads up to `size` bytes from `offset` into `to`: all of them unless
    // the file ends first. -1 when the system cannot read them.
    std::ptrdiff_t readAt(std::int64_t offset, char* to, std::size_t size) const;

private:
    int fd_;
};

} // namespace rv
