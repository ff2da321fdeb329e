#pragma once
// Bytes read ahead from a stream that cannot seek (a pipe), handed out again
// before the rest of the stream, so a reader can check that a piece of the
// input is there before it acts on it.
#include <memory>
#include <streambuf>
#include <string>

namespace rv {

class PrefetchedInput : public std::streambuf {
public:
    PrefetchedInput(std::string ahead, std::streambuf& rest);

protected:
    int_type underflow() override;

private:
    static constexpr std::size_t PieceBytes = 64 * 1024;
    std::string ahead_;
    bool aheadGiven_ = false;
    std::streambuf& rest_;
    std::unique_ptr<char[]> piece_;
};

} // namespace rv
