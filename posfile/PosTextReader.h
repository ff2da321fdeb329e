#pragma once
// A reader of position and mask files: whitespace-separated numbers read
// through one large buffer, each word parsed by the grammar of NumberToken.
// Like a text stream, it fails on a missing or malformed number and then
// reads nothing more until it is rewound.
#include "posfile/ReadOnlyFile.h"
#include "posfile/WordEnds.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace rv {

class PosTextReader {
public:
    static constexpr std::size_t BufferBytes = std::size_t{1} << 20;
    // Longest line the head preview keeps.
    static constexpr std::size_t PreviewLineChars = 255;

    // Why reading stopped.
    enum class Failure {
        None,
        End,          // the file ended before the number (or line)
        NotANumber,   // a word that is not a number of the kind asked for
        LongWord,     // a word longer than the buffer, which no number is
        LongLine,     // a preview line longer than PreviewLineChars
        ReadError,    // the system could not read the file
    };

    PosTextReader();
    explicit PosTextReader(const std::string& path);
    ~PosTextReader();
    PosTextReader(const PosTextReader&) = delete;
    PosTextReader& operator=(const PosTextReader&) = delete;

    // Closes the current file and opens `path`, positioned at its start.
    // False when it cannot be opened or read (missing, no access, a folder),
    // or is no regular file (a FIFO, a device: errno EINVAL).
    bool open(const std::string& path);
    // Closes the file and lets go of the buffer.
    void close();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // Reads bytes [begin, end) of `file` (named `path` in messages) as if
    // the file held just them: the threads of a Make run each read the
    // scene they parse from the one open file. Such a reader takes at most
    // RangeStepBytes at a time, so a thread touches little of its buffer.
    static constexpr std::size_t RangeStepBytes = std::size_t{128} << 10;
    void readRange(std::shared_ptr<const ReadOnlyFile> file, const std::string& path, std::int64_t begin,
                   std::int64_t end);
    // The buffer, lent while the reader is not reading: a thread of a Make
    // run counts the words before its scene in it, then reads the scene
    // through it, so both touch the same memory. The next readRange (or
    // rewind) takes it back, whatever it holds.
    std::span<char> idleBuffer();
    // The open file, for readers of its own.
    const std::shared_ptr<const ReadOnlyFile>& file() const { return file_; }
    // The offset in the file of the next byte this reader takes.
    std::int64_t offset() const { return next_ - (end_ - pos_); }

    // Clears the failed state and goes back to the start of the file (of
    // the range being read).
    void rewind();

    bool failed() const { return failure_ != Failure::None; }
    Failure failure() const { return failure_; }
    // The word that was no number (cut short when very long), for messages.
    const std::string& badWord() const { return badWord_; }
    // A sentence naming the file and why it failed at `where` ("scene 3",
    // "its head"): "\"p.dat\" ends inside scene 3."
    std::string describeFailure(std::string_view where) const;

    // Skip white space, then read one word as an integer (32 bits) or a
    // finite real number. On failure the value is untouched, the reader
    // fails and returns false.
    bool readInt(int& value);
    bool readReal(double& value);
    // The same with a parse of one's own: `parse(first, last, value)` gives
    // where the number at `first` ends, or nullptr, as ParseReal does.
    template <class Parse, class Value>
    bool read(Parse parse, Value& value);

    // Skips `count` words without converting them (scenes that a run passes
    // over). False, with the reader failed, when the file ends first.
    bool skipWords(std::int64_t count);
    // Appends the next `count` words to `text`, with the white space before
    // them, without converting them: a Make run hands a scene's mask values
    // to the thread that parses the scene. False, with the reader failed (End, LongWord,
    // ReadError) and `text` holding the whole words before the one that
    // failed, when the file ends first.
    bool copyWords(std::int64_t count, std::string& text);

    // One line for the head preview: up to the next line feed, which is not
    // kept, nor a carriage return just before it. A line longer than
    // PreviewLineChars gives its first PreviewLineChars characters and fails
    // the reader; so does the end of the file when no character is left.
    // A failed reader gives empty lines.
    std::string readLine();

private:
    // Numbers are parsed in place when this much of the file is in the
    // buffer, so that a number of usual length cannot run past its end.
    static constexpr std::ptrdiff_t LookAhead = 256;

    bool skipSpace();
    // Skips white space and makes sure a number of usual length is in the
    // buffer; false, with the reader failed, when there is no word.
    bool startNumber();
    std::string_view nextWord();
    bool refill();
    void fail(Failure failure, std::string_view word = {});

    std::string path_;
    std::shared_ptr<const ReadOnlyFile> file_;
    std::int64_t begin_ = 0;          // where the file (the range) starts
    std::int64_t limit_ = INT64_MAX;  // and ends
    std::int64_t next_ = 0;           // the offset the next read starts at
    std::size_t step_ = BufferBytes;  // the most one read takes
    std::unique_ptr<char[]> buffer_;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    bool endOfFile_ = false;
    bool readError_ = false;
    Failure failure_ = Failure::None;
    std::string badWord_;
};

// The sentence of PosTextReader::describeFailure, for a reader of the file
// `path` that failed with `failure` on `badWord`.
std::string DescribeReadFailure(const std::string& path, PosTextReader::Failure failure, std::string_view badWord,
                                std::string_view where);
// The bad word as messages quote it: cut short when very long.
std::string QuotableBadWord(std::string_view word);

// Parses the number in place in the buffer when the word ends where the
// number does. Anything else (a word that is no number, or one that may run
// past the buffer) takes the whole word first, as the words of a stream.
// In the header, so that the parse of every coordinate can be inlined.
template <class Parse, class Value>
bool PosTextReader::read(Parse parse, Value& value)
{
    if (!startNumber())
        return false;
    Value parsed{};
    const char* const end = parse(pos_, end_, parsed);
    if (end && (end < end_ ? IsWordSpace(*end) : endOfFile_)) {
        pos_ = end;
        value = parsed;
        return true;
    }
    const std::string_view word = nextWord();
    if (failed())
        return false;
    const char* const wordEnd = word.data() + word.size();
    if (parse(word.data(), wordEnd, parsed) != wordEnd) {
        fail(Failure::NotANumber, word);
        return false;
    }
    value = parsed;
    return true;
}

} // namespace rv
