#include "import/LineReader.h"

#include "common/Errors.h"
#include "common/PrintableText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace rv {
namespace {

// The buffer holds the longest line there may be: no trajectory format
// writes lines anywhere near this long, and a file without line ends (a
// device, a binary file) is refused after reading this much of it.
constexpr std::size_t BufferBytes = std::size_t{1} << 20;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Moves `from` past up to `count` line ends before `to` and returns how many
// it passed. Blocks with fewer line ends than are left are passed counted
// whole, which is much faster than finding the lines one by one.
long long PassLineEnds(const char*& from, const char* to, long long count)
{
    constexpr std::ptrdiff_t Block = 16 * 1024;
    long long passed = 0;
    while (to - from > Block) {
        const long long inBlock = std::count(from, from + Block, '\n');
        if (passed + inBlock >= count)
            break;
        passed += inBlock;
        from += Block;
    }
    while (passed < count) {
        const void* end = std::memchr(from, '\n', static_cast<std::size_t>(to - from));
        if (!end)
            break;
        from = static_cast<const char*>(end) + 1;
        ++passed;
    }
    return passed;
}

} // namespace

void RefuseUnrereadableTrajectory(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw FileError(fmt::format("{} is not a regular file: a trajectory is read twice (its format is told from "
                                    "its first lines, make --from counts its frames first), and a pipe or a device "
                                    "cannot be read twice.", QuotedPath(path)));
}

LineReader::LineReader(std::string path) : path_(std::move(path))
{
    // Checked before the file is opened: opening a FIFO would wait for a writer.
    RefuseUnrereadableTrajectory(path_);
    source_ = OpenByteSource(path_);
    buffer_ = std::make_unique_for_overwrite<char[]>(BufferBytes);
    pos_ = end_ = buffer_.get();
}

void LineReader::refuseLongLine() const
{
    if (std::memchr(pos_, '\r', static_cast<std::size_t>(end_ - pos_)))
        throw FileError(fmt::format("{} ends its lines with CR alone; only LF or CR LF line ends can be read "
                                    "(tr '\\r' '\\n' converts the file).", QuotedPath(path_)));
    throw FileError(fmt::format("{}, line {}: the line is longer than 1 MB; a trajectory has no such lines.",
                                QuotedPath(path_), lineNumber_ + 1));
}

// Keeps the unread rest and appends what the file has next.
bool LineReader::refill()
{
    if (endOfFile_)
        return false;
    const std::size_t kept = static_cast<std::size_t>(end_ - pos_);
    if (kept == BufferBytes)  // one unfinished line fills the buffer
        refuseLongLine();
    std::memmove(buffer_.get(), pos_, kept);
    pos_ = buffer_.get();
    end_ = pos_ + kept;
    const std::size_t got = source_->read(end_, BufferBytes - kept);
    end_ += got;
    if (got < BufferBytes - kept)
        endOfFile_ = true;
    return got > 0;
}

bool LineReader::next(std::string_view& line)
{
    std::size_t scanned = 0;
    for (;;) {
        const std::size_t available = static_cast<std::size_t>(end_ - pos_);
        const void* found = scanned < available ? std::memchr(pos_ + scanned, '\n', available - scanned) : nullptr;
        if (found) {
            const char* lineEnd = static_cast<const char*>(found);
            line = std::string_view(pos_, static_cast<std::size_t>(lineEnd - pos_));
            pos_ = const_cast<char*>(lineEnd) + 1;
            break;
        }
        scanned = available;
        if (!refill()) {
            // A last line without its end is taken for one cut short: a
            // number in it may have lost digits. Text of CR-ended lines has
            // no LF at all: say so rather than find no line.
            const std::string_view rest(pos_, static_cast<std::size_t>(end_ - pos_));
            if (const std::size_t cr = rest.find('\r'); cr != std::string_view::npos && cr + 1 < rest.size())
                refuseLongLine();
            pos_ = end_;
            return false;
        }
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    ++lineNumber_;
    return true;
}

bool LineReader::skipLines(long long count)
{
    return passLines(count, nullptr);
}

bool LineReader::copyLines(long long count, std::string& to)
{
    return passLines(count, &to);
}

bool LineReader::passLines(long long count, std::string* copy)
{
    for (;;) {
        // Between calls the reader may stop inside a line: its rest
        // follows with the next refill, and its end is counted then. A
        // copy takes whole lines only, so it leaves that rest for later.
        const char* from = pos_;
        const long long passed = PassLineEnds(from, end_, count);
        if (copy) {
            const char* lastEnd = from;
            while (lastEnd > pos_ && lastEnd[-1] != '\n')
                --lastEnd;
            copy->append(pos_, static_cast<std::size_t>(lastEnd - pos_));
            from = lastEnd;
        }
        pos_ = const_cast<char*>(from);
        lineNumber_ += passed;
        count -= passed;
        if (count <= 0)
            return true;
        if (!refill()) {
            pos_ = end_;
            return false;
        }
    }
}

std::uint64_t LineReader::bytesLeft() const
{
    return source_->mostBytesLeft() + static_cast<std::uint64_t>(end_ - pos_);
}

bool Words::next(std::string_view& word)
{
    std::size_t i = 0;
    while (i < rest_.size() && IsBlank(rest_[i]))
        ++i;
    if (i == rest_.size()) {
        rest_ = {};
        return false;
    }
    std::size_t j = i;
    while (j < rest_.size() && !IsBlank(rest_[j]))
        ++j;
    word = rest_.substr(i, j - i);
    rest_.remove_prefix(j);
    return true;
}

bool TextLines::next(std::string_view& line)
{
    if (rest_.empty())
        return false;
    const std::size_t end = std::min(rest_.find('\n'), rest_.size());
    line = rest_.substr(0, end);
    rest_.remove_prefix(std::min(end + 1, rest_.size()));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

} // namespace rv
