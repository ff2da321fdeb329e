#pragma once
// A reader of position and mask files: whitespace-separated numbers read
// through one large buffer, parsed in the C locale. Like a text stream, it
// fails on a missing or malformed number and then reads nothing more until
// it is rewound.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace rv {

// The number at the start of [first, last): where it ends, or nullptr when
// none starts there. An integer is [+-]?digits within int; a real is
// [+-]?(digits[.[digits]]|.digits) with an optional exponent, finite. The
// readers of simulation formats parse their numbers with these too.
const char* ParseInt(const char* first, const char* last, int& value);
const char* ParseReal(const char* first, const char* last, double& value);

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
        LongLine,     // a preview line longer than PreviewLineChars
        ReadError,    // the system could not read the file
    };

    PosTextReader();
    explicit PosTextReader(const std::string& path);
    ~PosTextReader();
    PosTextReader(const PosTextReader&) = delete;
    PosTextReader& operator=(const PosTextReader&) = delete;

    // Closes the current file and opens `path`, positioned at its start.
    // False when it cannot be opened or read (missing, no access, a folder).
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // Clears the failed state and goes back to the start of the file.
    void rewind();

    bool failed() const { return failure_ != Failure::None; }
    Failure failure() const { return failure_; }
    // The word that was no number (cut short when very long), for messages.
    const std::string& badWord() const { return badWord_; }
    // A sentence naming the file and why it failed at `where` ("scene 3",
    // "its head"): "<path> ends inside scene 3."
    std::string describeFailure(std::string_view where) const;

    // Skip white space, then read one word as a number. An integer is
    // [+-]?digits within int (32 bits); a real is [+-]?(digits[.[digits]]|.digits)
    // with an optional exponent, finite. On failure the value is untouched,
    // the reader fails and returns false.
    bool readInt(int& value);
    bool readReal(double& value);

    // Skips `count` words without converting them (scenes that a run passes
    // over). False, with the reader failed, when the file ends first.
    bool skipWords(std::int64_t count);

    // One line for the head preview: up to the next line feed, which is not
    // kept, nor a carriage return just before it. A line longer than
    // PreviewLineChars gives its first PreviewLineChars characters and fails
    // the reader; so does the end of the file when no character is left.
    // A failed reader gives empty lines.
    std::string readLine();

private:
    bool skipSpace();
    template <class Parse, class Value>
    bool readNumber(Parse parse, Value& value);
    std::string_view nextWord();
    bool refill();
    void fail(Failure failure, std::string_view word = {});

    std::string path_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    bool endOfFile_ = false;
    Failure failure_ = Failure::None;
    std::string badWord_;
};

} // namespace rv
