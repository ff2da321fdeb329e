#pragma once
// The text of a zstd file (as LAMMPS's dump .../zstd writes it), one frame or
// several, decompressed with libzstd as it is read.
#include "import/FileBytes.h"

#include <memory>
#include <zstd.h>

namespace rv {

class ZstdBytes : public ByteSource {
public:
    explicit ZstdBytes(const std::string& path);
    ~ZstdBytes() override;
    ZstdBytes(const ZstdBytes&) = delete;
    ZstdBytes& operator=(const ZstdBytes&) = delete;

    std::size_t read(char* to, std::size_t count) override;
    std::uint64_t mostBytesLeft() const override;

private:
    FileBytes file_;
    std::unique_ptr<char[]> input_;
    ZSTD_inBuffer in_{};
    ZSTD_DStream* stream_ = nullptr;
};

} // namespace rv
