#pragma once
// Lines of a text file through one large buffer, without a copy: a line
// stays valid until the next call. Line ends are LF or CR LF.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace rv {

class LineReader {
public:
    // Throws FileError naming the file when it cannot be opened.
    explicit LineReader(std::string path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    const std::string& path() const { return path_; }

    // The next line without its end; false at the end of the file, where a
    // last line without a line end is not given (it is taken for a line cut
    // short). Throws FileError when the file cannot be read.
    bool next(std::string_view& line);

    // Passes over `count` lines without looking at them; false when the file
    // ends first (a last line without its end counting as missing).
    bool skipLines(long long count);

    // Number of the line last returned, from 1.
    long long lineNumber() const { return lineNumber_; }

private:
    bool refill();

    std::string path_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    char* pos_ = nullptr;
    char* end_ = nullptr;
    bool endOfFile_ = false;
    long long lineNumber_ = 0;
};

// White-space separated words of a line.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}
    // The next word; false when none is left.
    bool next(std::string_view& word);

private:
    std::string_view rest_;
};

} // namespace rv
