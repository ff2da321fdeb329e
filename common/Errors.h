#pragma once
// The core reports every failure as one of these exceptions; only the front
// ends turn them into message boxes or exit codes. Their texts pass through
// PrintableText: a NUL byte, a line feed or a byte that is no UTF-8, taken
// from a file or a path, shows as an escape instead of cutting or garbling
// the message.
#include "common/PrintableText.h"

#include <stdexcept>
#include <string>

namespace rv {

// A condition the program tests, shown in a plain message box
// ("NMol is different!", "a.qz is not QZ file!").
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const std::string& text) : std::runtime_error(PrintableText(text)) {}
};

// A computation that cannot be done, such as a division by zero: shown in
// an error box, not a plain message. It is a Refusal to code that tells only
// refusals from file errors (exit codes, the texts a run adds).
class CalculationError : public Refusal {
public:
    using Refusal::Refusal;
};

// A text that does not convert to a number, shown in an error box
// ("'x' is not a valid integer value").
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& text) : std::runtime_error(PrintableText(text)) {}
};

// A file that cannot be opened, read or written; the message names the file.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& text) : std::runtime_error(PrintableText(text)) {}
};

} // namespace rv
