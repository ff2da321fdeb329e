#pragma once
// Lines of a text file through one buffer, without a copy: a line stays
// valid until the next call. Line ends are LF or CR LF; a line may be up to
// 1 MB long. A gzip or zstd file is read as the text it holds.
#include "import/ByteSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rv {

class LineReader {
public:
    // Throws FileError naming the file when it cannot be opened, and when
    // it is not a regular file (RefuseUnrereadableTrajectory).
    explicit LineReader(std::string path);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    const std::string& path() const { return path_; }

    // The next line without its end; false at the end of the file, where a
    // last line without a line end is not given (it is taken for a line cut
    // short). Throws FileError when the file cannot be read, when a line is
    // longer than 1 MB and when the file ends its lines with CR alone.
    bool next(std::string_view& line);

    // Passes over `count` lines without looking at them; false when the file
    // ends first (a last line without its end counting as missing).
    bool skipLines(long long count);
    // The same, appending the lines passed over to `to`, line ends and all;
    // when the file ends first, `to` holds the complete lines there were.
    bool copyLines(long long count, std::string& to);

    // Number of the line last returned, from 1.
    long long lineNumber() const { return lineNumber_; }

    // Bytes of the file after the line last returned, at most (a
    // compressed file's text is not known before it is read).
    std::uint64_t bytesLeft() const;

private:
    bool refill();
    bool passLines(long long count, std::string* copy);
    [[noreturn]] void refuseLongLine() const;

    std::string path_;
    std::unique_ptr<ByteSource> source_;
    std::unique_ptr<char[]> buffer_;
    char* pos_ = nullptr;
    char* end_ = nullptr;
    bool endOfFile_ = false;
    long long lineNumber_ = 0;
};

// Throws FileError when `path` names something other than a regular file:
// a trajectory is read twice (its format is told from its first lines;
// make --from counts its frames first). A missing file passes.
void RefuseUnrereadableTrajectory(const std::string& path);

// White-space separated words of a line.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}
    // The next word; false when none is left.
    bool next(std::string_view& word);

private:
    std::string_view rest_;
};

// The lines of a text in memory, without their ends (LF or CR LF).
class TextLines {
public:
    explicit TextLines(std::string_view text) : rest_(text) {}
    // The next line; false when none is left.
    bool next(std::string_view& line);

private:
    std::string_view rest_;
};

} // namespace rv
