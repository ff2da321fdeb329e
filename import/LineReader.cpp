#include "import/LineReader.h"

#include "common/Errors.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace rv {
namespace {

constexpr std::size_t StartBytes = std::size_t{1} << 20;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

LineReader::LineReader(std::string path) : path_(std::move(path)), capacity_(StartBytes)
{
    file_ = std::fopen(path_.c_str(), "rb");
    if (!file_)
        throw FileError(fmt::format("Cannot open {}.", path_));
    std::setvbuf(file_, nullptr, _IONBF, 0);
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
    pos_ = end_ = buffer_.get();
}

LineReader::~LineReader()
{
    std::fclose(file_);
}

// Keeps the unread rest and appends what the file has next; a buffer full
// of one unfinished line grows.
bool LineReader::refill()
{
    if (endOfFile_)
        return false;
    const std::size_t kept = static_cast<std::size_t>(end_ - pos_);
    if (kept == capacity_) {
        auto larger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
        std::memcpy(larger.get(), pos_, kept);
        buffer_ = std::move(larger);
        capacity_ *= 2;
    } else {
        std::memmove(buffer_.get(), pos_, kept);
    }
    pos_ = buffer_.get();
    end_ = pos_ + kept;
    const std::size_t got = std::fread(end_, 1, capacity_ - kept, file_);
    if (std::ferror(file_))
        throw FileError(fmt::format("{} cannot be read.", path_));
    end_ += got;
    if (got < capacity_ - kept)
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
            // number in it may have lost digits.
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
    while (count > 0) {
        const auto available = static_cast<std::size_t>(end_ - pos_);
        // Lines that end inside the buffer are counted in bulk, which is
        // faster than finding them one by one.
        const char* const last = static_cast<const char*>(memrchr(pos_, '\n', available));
        if (last) {
            const auto whole = static_cast<long long>(std::count(static_cast<const char*>(pos_), last + 1, '\n'));
            if (whole <= count) {
                count -= whole;
                lineNumber_ += whole;
                pos_ = const_cast<char*>(last) + 1;
                continue;
            }
            for (; count > 0; --count, ++lineNumber_)
                pos_ = static_cast<char*>(std::memchr(pos_, '\n', static_cast<std::size_t>(end_ - pos_))) + 1;
            return true;
        }
        if (!refill()) {
            pos_ = end_;
            return false;
        }
    }
    return true;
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

} // namespace rv
