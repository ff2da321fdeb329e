#pragma once
// The one grammar of numbers in texts, parsed in the C locale whatever the
// user's locale: the fields of the windows, position and mask files, and the
// simulation formats read for import all take their numbers from here.
//   integer: [+-]?digits, within int (32 bits)
//   real:    [+-]?(digits[.[digits]]|.digits) with an optional exponent,
//            correctly rounded, finite ("inf", "nan", hexadecimal and
//            overflowing values are not numbers)
// Inline: the position-file reader parses every coordinate with them.
#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace rv {

namespace number_token {

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace number_token

// The integer at the start of [first, last): where it ends, or nullptr when
// none starts there. On failure `value` is untouched.
inline const char* ParseInt(const char* first, const char* last, int& value)
{
    // from_chars takes "-" but not "+"; a digit must follow either sign.
    if (first < last && *first == '+') {
        ++first;
        if (first == last || !number_token::IsDigit(*first))
            return nullptr;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() ? end : nullptr;
}

// The real number at the start of [first, last): where it ends, or nullptr
// when none starts there. On failure `value` is untouched.
inline const char* ParseReal(const char* first, const char* last, double& value)
{
    bool negative = false;
    if (first < last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    // Only digits or a point may start the number: this keeps out "inf",
    // "nan" and a second sign, which fast_float would otherwise take.
    if (first == last || !(number_token::IsDigit(*first) || *first == '.'))
        return nullptr;
    double parsed = 0;
    const auto [end, error] = fast_float::from_chars(first, last, parsed);
    if (error != std::errc() || !std::isfinite(parsed))
        return nullptr;
    value = negative ? -parsed : parsed;
    return end;
}

// The whole word as one number: false for an empty word or anything after
// the number.
inline bool WordToInt(std::string_view word, int& value)
{
    const char* const end = word.data() + word.size();
    return !word.empty() && ParseInt(word.data(), end, value) == end;
}

inline bool WordToReal(std::string_view word, double& value)
{
    const char* const end = word.data() + word.size();
    return !word.empty() && ParseReal(word.data(), end, value) == end;
}

} // namespace rv
