#pragma once
// The bytes of a trajectory file as the text readers see them: the file's
// own, or, when its first bytes say it is compressed (gzip, zstd), the
// bytes it holds, decompressed as they are read, in a fixed amount of memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rv {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `count` bytes into `to`; fewer only at the end of the data.
    // Throws FileError naming the file when it cannot be read or its
    // compressed data is broken.
    virtual std::size_t read(char* to, std::size_t count) = 0;
    // At most how many bytes are still to come (for a compressed file, what
    // its compressed rest can hold at most); guards memory a count asks for.
    virtual std::uint64_t mostBytesLeft() const = 0;
};

// The file at `path`, decompressed when its first bytes are those of gzip
// or zstd. Throws FileError when it cannot be opened.
std::unique_ptr<ByteSource> OpenByteSource(const std::string& path);

} // namespace rv
