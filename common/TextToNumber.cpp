#include "common/TextToNumber.h"

#include "common/Errors.h"

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool TryStrToInt(std::string_view text, int& value)
{
    std::string_view s = TrimLeft(text);
    // from_chars takes "-" but not "+"; a digit must follow either sign.
    const std::size_t signs = !s.empty() && (s.front() == '+' || s.front() == '-') ? 1 : 0;
    if (s.size() <= signs || !IsDigit(s[signs]))
        return false;
    if (s.front() == '+')
        s.remove_prefix(1);
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool TryStrToFloat(std::string_view text, double& value)
{
    std::string_view s = TrimRight(TrimLeft(text));
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Only digits or a point may start the number: this keeps out "inf",
    // "nan" and a second sign, which fast_float would otherwise take.
    if (s.empty() || !(IsDigit(s.front()) || s.front() == '.'))
        return false;
    const char* end = s.data() + s.size();
    double parsed = 0;
    auto [ptr, ec] = fast_float::from_chars(s.data(), end, parsed);
    if (ec != std::errc() || ptr != end || !std::isfinite(parsed))
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

int StrToInt(std::string_view text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

double StrToFloat(std::string_view text)
{
    double value = 0;
    if (!TryStrToFloat(text, value))
        throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}

} // namespace rv
