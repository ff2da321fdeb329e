/*
 * Hands out the read-ahead string first and then refills from the underlying buffer in 64 KiB
 * pieces, so that a stream on top sees one unbroken sequence of bytes.
 */
#include "qzformat/PrefetchedInput.h"

namespace rv {

PrefetchedInput::PrefetchedInput(std::string ahead, std::streambuf& rest)
    : ahead_(std::move(ahead)), rest_(rest), piece_(std::make_unique_for_overwrite<char[]>(PieceBytes))
{
}

PrefetchedInput::int_type PrefetchedInput::underflow()
{
    if (!aheadGiven_) {
        aheadGiven_ = true;
        if (!ahead_.empty()) {
            setg(ahead_.data(), ahead_.data(), ahead_.data() + ahead_.size());
            return traits_type::to_int_type(*gptr());
        }
    }
    // From here on, each underflow copies the next piece from rest_. A short piece is still
    // served; only a read of zero bytes or fewer ends the stream.
    ahead_ = std::string();  // given out: its memory goes back
    const std::streamsize got = rest_.sgetn(piece_.get(), PieceBytes);
    if (got <= 0)
        return traits_type::eof();
    setg(piece_.get(), piece_.get(), piece_.get() + got);
    return traits_type::to_int_type(*gptr());
}

} // namespace rv
