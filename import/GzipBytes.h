#pragma once
// The text of a gzip file (one member or several one after another, as
// `cat a.gz b.gz` or LAMMPS's dump .../gz writes them), inflated with zlib as
// it is read.
#include "import/FileBytes.h"

#include <memory>
#include <zlib.h>

namespace rv {

class GzipBytes : public ByteSource {
public:
    explicit GzipBytes(const std::string& path);
    ~GzipBytes() override;
    GzipBytes(const GzipBytes&) = delete;
    GzipBytes& operator=(const GzipBytes&) = delete;

    std::size_t read(char* to, std::size_t count) override;
    std::uint64_t mostBytesLeft() const override;

private:
    [[noreturn]] void fail(const char* what) const;

    FileBytes file_;
    std::unique_ptr<unsigned char[]> input_;
    z_stream stream_{};
    bool inputEnded_ = false;
    bool memberEnded_ = false;  // a member ended: another may follow
};

} // namespace rv
