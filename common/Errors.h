#pragma once
// The core reports every failure as one of these exceptions; only the front
// ends turn them into message boxes or exit codes. Their texts pass through
// PrintableText: a NUL byte, a line feed or a byte that is no UTF-8, taken
// from a file or a path, shows as an escape instead of cutting or garbling
// the message.
#include "common/PrintableText.h"

#include <exception>
#include <string>
#include <string_view>

namespace rv {

// What every failure of the core has: a message for the user, to which code
// further out may add what it knows. Catch it by reference, add the context
// and `throw;` it on: it stays of its own kind.
class Error : public std::exception {
public:
    const char* what() const noexcept override { return text_.c_str(); }

    // Adds a sentence after the message ("... \"x.qz\" keeps the 2 complete
    // scenes written before.").
    void addContext(std::string_view sentence)
    {
        text_ += ' ';
        text_ += PrintableText(sentence);
    }

protected:
    explicit Error(std::string_view text) : text_(PrintableText(text)) {}

private:
    std::string text_;
};

// A condition the program tests, shown in a plain message box
// ("NMol is different!", "a.qz is not QZ file!").
class Refusal : public Error {
public:
    explicit Refusal(std::string_view text) : Error(text) {}
};

// A computation that cannot be done, such as a division by zero: shown in
// an error box, not a plain message. It is a Refusal to code that tells
// refusals from the errors of files and texts.
class CalculationError : public Refusal {
public:
    using Refusal::Refusal;
};

// A text that does not convert to a number, shown in an error box
// ("'x' is not a valid integer value").
class ConversionError : public Error {
public:
    explicit ConversionError(std::string_view text) : Error(text) {}
};

// A file that cannot be opened, read or written; the message names the file.
class FileError : public Error {
public:
    explicit FileError(std::string_view text) : Error(text) {}
};

} // namespace rv
