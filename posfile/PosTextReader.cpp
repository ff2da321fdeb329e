#include "posfile/PosTextReader.h"

#include "common/NumberToken.h"
#include "common/PrintableText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rv {
namespace {

// Messages quote the bad word; a runaway word is cut to this length.
constexpr std::size_t BadWordChars = 40;

} // namespace

PosTextReader::PosTextReader() = default;

PosTextReader::PosTextReader(const std::string& path)
{
    open(path);
}

PosTextReader::~PosTextReader()
{
    close();
}

bool PosTextReader::open(const std::string& path)
{
    close();
    path_ = path;
    // Opened without waiting: a FIFO would wait for a writer in the opening.
    // Only regular files and folders (which fail below) are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    file_ = std::make_shared<const ReadOnlyFile>(fd);
    buffer_ = std::make_unique_for_overwrite<char[]>(BufferBytes);
    begin_ = 0;
    limit_ = INT64_MAX;
    step_ = BufferBytes;
    rewind();
    // A folder opens but cannot be read.
    refill();
    if (readError_) {
        const int error = errno;
        close();
        errno = error;
        return false;
    }
    return true;
}

void PosTextReader::readRange(std::shared_ptr<const ReadOnlyFile> file, const std::string& path, std::int64_t begin,
                              std::int64_t end)
{
    path_ = path;
    file_ = std::move(file);
    if (!buffer_)
        buffer_ = std::make_unique_for_overwrite<char[]>(BufferBytes);
    begin_ = begin;
    limit_ = end;
    step_ = RangeStepBytes;
    rewind();
}

std::span<char> PosTextReader::idleBuffer()
{
    if (!buffer_)
        buffer_ = std::make_unique_for_overwrite<char[]>(BufferBytes);
    return {buffer_.get(), BufferBytes};
}

void PosTextReader::close()
{
    file_.reset();
    buffer_.reset();
    pos_ = end_ = nullptr;
    endOfFile_ = true;
    readError_ = false;
    failure_ = Failure::None;
    badWord_.clear();
}

void PosTextReader::rewind()
{
    failure_ = Failure::None;
    badWord_.clear();
    if (!file_)
        return;
    next_ = begin_;
    pos_ = end_ = buffer_.get();
    endOfFile_ = false;
    readError_ = false;
}

// Keeps the unread rest of the buffer and appends what the file has next.
// False when nothing more came: the end of the file, a read error, or a
// buffer already full of one unfinished word.
bool PosTextReader::refill()
{
    if (endOfFile_)
        return false;
    char* base = buffer_.get();
    const std::size_t kept = static_cast<std::size_t>(end_ - pos_);
    if (kept == BufferBytes)
        return false;
    std::memmove(base, pos_, kept);
    const std::size_t wanted = BufferBytes - kept;
    // Within a range, no more than its rest is read.
    const auto rest = static_cast<std::size_t>(std::max<std::int64_t>(limit_ - next_, 0));
    const std::size_t asked = std::min({wanted, rest, step_});
    std::ptrdiff_t read = file_->readAt(next_, base + kept, asked);
    if (read < 0) {
        readError_ = true;
        read = 0;
    }
    const auto got = static_cast<std::size_t>(read);
    next_ += read;
    pos_ = base;
    end_ = base + kept + got;
    if (got < asked || asked == rest)
        endOfFile_ = true;
    return got > 0;
}

void PosTextReader::fail(Failure failure, std::string_view word)
{
    failure_ = failure;
    badWord_ = QuotableBadWord(word);
}

// Moves to the start of the next word; false, with the reader failed, when
// there is none.
bool PosTextReader::skipSpace()
{
    for (;;) {
        while (pos_ < end_ && IsWordSpace(*pos_))
            ++pos_;
        if (pos_ < end_)
            return true;
        if (!refill()) {
            fail(readError_ ? Failure::ReadError : Failure::End);
            return false;
        }
    }
}

// The next whitespace-separated word, or a failed reader.
std::string_view PosTextReader::nextWord()
{
    if (!skipSpace())
        return {};
    const char* p = pos_;
    for (;;) {
        while (p < end_ && !IsWordSpace(*p))
            ++p;
        if (p < end_ || endOfFile_)
            break;
        // The word may go on beyond the buffer.
        const std::ptrdiff_t scanned = p - pos_;
        if (!refill())
            break;
        p = pos_ + scanned;
    }
    const std::string_view word(pos_, static_cast<std::size_t>(p - pos_));
    pos_ = p;
    if (p == end_ && !endOfFile_) {
        fail(Failure::LongWord);  // longer than the whole buffer
        return {};
    }
    if (readError_) {
        fail(Failure::ReadError);
        return {};
    }
    return word;
}

std::string PosTextReader::describeFailure(std::string_view where) const
{
    return DescribeReadFailure(path_, failure_, badWord_, where);
}

std::string DescribeReadFailure(const std::string& path, PosTextReader::Failure failure, std::string_view badWord,
                                std::string_view where)
{
    using Failure = PosTextReader::Failure;
    switch (failure) {
    case Failure::NotANumber:
        return fmt::format("{} holds '{}' where {} needs a number.", QuotedPath(path), badWord, where);
    case Failure::LongWord:
        return fmt::format("{} holds a word of more than {} MB where {} needs a number.", QuotedPath(path),
                           PosTextReader::BufferBytes >> 20, where);
    case Failure::ReadError:
        return fmt::format("{} cannot be read inside {}.", QuotedPath(path), where);
    case Failure::None:
    case Failure::End:
    case Failure::LongLine:
        break;
    }
    return fmt::format("{} ends inside {}.", QuotedPath(path), where);
}

std::string QuotableBadWord(std::string_view word)
{
    std::string quoted(word.substr(0, BadWordChars));
    if (word.size() > BadWordChars)
        quoted += "...";
    return quoted;
}

bool PosTextReader::startNumber()
{
    if (failed() || !skipSpace())
        return false;
    if (end_ - pos_ < LookAhead && !endOfFile_) {
        refill();
        if (readError_) {
            fail(Failure::ReadError);
            return false;
        }
    }
    return true;
}

bool PosTextReader::readInt(int& value)
{
    return read(ParseInt, value);
}

bool PosTextReader::readReal(double& value)
{
    return read(ParseReal, value);
}

bool PosTextReader::skipWords(std::int64_t count)
{
    for (std::int64_t i = 0; i < count && !failed(); ++i)
        nextWord();
    return !failed();
}

bool PosTextReader::copyWords(std::int64_t count, std::string& text)
{
    while (count > 0 && !failed()) {
        const char* const stop = AfterWords(pos_, end_, count);
        if (count == 0) {
            text.append(pos_, stop);
            pos_ = stop;
            break;
        }
        // A word that runs up to the end of the buffer goes on in the next
        // fill, which keeps it whole: one that fills the buffer is too long.
        const char* wordStart = end_;
        while (wordStart > pos_ && !IsWordSpace(wordStart[-1]))
            --wordStart;
        text.append(pos_, wordStart);
        pos_ = wordStart;
        if (refill())
            continue;
        if (readError_) {
            fail(Failure::ReadError);
        } else if (!endOfFile_) {
            fail(Failure::LongWord);
        } else {
            // The last word of the file ends with it.
            if (pos_ < end_) {
                text.append(pos_, end_);
                pos_ = end_;
                --count;
            }
            if (count > 0)
                fail(Failure::End);
        }
    }
    return !failed();
}

std::string PosTextReader::readLine()
{
    std::string line;
    if (failed() || !file_)
        return line;
    bool consumed = false;
    for (;;) {
        if (pos_ == end_ && !refill()) {
            if (!consumed)
                fail(readError_ ? Failure::ReadError : Failure::End);
            return line;
        }
        const char c = *pos_++;
        consumed = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        if (line.size() == PreviewLineChars) {
            // One more character fits only as the carriage return of the line end.
            if (pos_ == end_)
                refill();
            if (c == '\r' && pos_ < end_ && *pos_ == '\n') {
                ++pos_;
                return line;
            }
            fail(Failure::LongLine);
            return line;
        }
        line.push_back(c);
    }
}

} // namespace rv
