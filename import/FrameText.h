#pragma once
// Helpers the trajectory readers share: numbers of one word, parsed by the
// grammar of NumberToken, and messages that name the file, the line and the frame.
#include <string>
#include <string_view>

namespace rv {

// Where a reader is: the file, the frame (from 1) and the line (from 1).
struct FramePlace {
    const std::string& path;
    int frame;
    long long line;
};

// FileError "<path>, frame <k>, line <n>: <what>".
[[noreturn]] void ThrowBadFrame(const FramePlace& place, std::string_view what);

// The word as a number, or FileError quoting it.
double RealAt(const FramePlace& place, std::string_view word);
int IntAt(const FramePlace& place, std::string_view word);

// What a reader says of a frame whose atom count is not the first frame's.
std::string ChangedAtomCount(long long count, std::size_t firstCount);

} // namespace rv
