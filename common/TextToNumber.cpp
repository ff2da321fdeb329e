/*
 * Converts field texts with NumberToken's word parsers after trimming spaces and tabs, and throws
 * ConversionError quoting the untrimmed text when they fail.
 */
#include "common/TextToNumber.h"

#include "common/Errors.h"
#include "common/NumberToken.h"

#include <string>

namespace rv {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

int StrToInt(std::string_view text)
{
    int value = 0;
    // Only leading blanks are trimmed here, so "12 " fails, while StrToFloat also trims trailing
    // ones and accepts " 1.5 ".
    if (!WordToInt(TrimLeft(text), value))
        throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

double StrToFloat(std::string_view text)
{
    double value = 0;
    if (!WordToReal(TrimRight(TrimLeft(text)), value))
        throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}

} // namespace rv
