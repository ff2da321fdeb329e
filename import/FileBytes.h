#pragma once
// A file read as it is, the base of every ByteSource: plain text is read
// through it directly, compressed data through it by a decompressor.
#include "import/ByteSource.h"

#include <cstdio>

namespace rv {

class FileBytes : public ByteSource {
public:
    // Throws FileError naming the file when it cannot be opened.
    explicit FileBytes(const std::string& path);
    ~FileBytes() override;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::size_t read(char* to, std::size_t count) override;
    std::uint64_t mostBytesLeft() const override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint64_t bytesRead_ = 0;
};

} // namespace rv
