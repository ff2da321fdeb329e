#pragma once
// A position-file coordinate read straight into the QZ file's hundredths.
// The result is always that of parsing the word as a double (ParseReal) and
// scaling it (ScaleCoordinate); a plain decimal is mostly decided from its
// digits alone, which saves most of the cost of the double.
#include "common/NumberToken.h"
#include "make/ScaleCoordinate.h"

#include <cstdint>

namespace rv {

struct ScaledCoordinate {
    std::int32_t hundredths = 0;
    bool inRange = true;
    // The number read, for the message of a coordinate out of range; set
    // only when it was parsed as a double.
    double value = 0;
};

namespace parse_coordinate {

// [+-]?digits*.digits with at least three decimals and at most 19 digits,
// ending where [first, last) does or before a character that cannot go on
// a number: its hundredths, when the digits decide them.
//
// The word's value v is w / 10^f, and 100 v = n + r / q with q = 10^(f-2).
// Parsing rounds v to the nearest double d, so |d - v| <= 2^-53 |v| and
// |100 d - 100 v| < 2^-53 (n + 1). When r / q lies farther than twice that
// from 0 and from 1, 100 d lies strictly between n and n + 1 and truncates
// to n, as 100 v does. The factor two covers the rounding of the test
// itself, done in doubles.
inline const char* Decide(const char* first, const char* last, ScaledCoordinate& c)
{
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (p < last && (*p == '-' || *p == '+'))
        ++p;
    // n gathers the digits up to the hundredths, r those after them: the
    // digits give both without a division.
    std::uint64_t n = 0;
    int digits = 0;
    for (; p < last && number_token::IsDigit(*p); ++p, ++digits)
        n = n * 10 + static_cast<std::uint64_t>(*p - '0');
    if (p == last || *p != '.' || last - p < 3 || !number_token::IsDigit(p[1]) || !number_token::IsDigit(p[2]))
        return nullptr;
    n = n * 100 + static_cast<std::uint64_t>((p[1] - '0') * 10 + (p[2] - '0'));
    p += 3;
    std::uint64_t r = 0, q = 1;
    int decimals = 2;
    for (; p < last && number_token::IsDigit(*p); ++p, ++decimals) {
        r = r * 10 + static_cast<std::uint64_t>(*p - '0');
        q *= 10;
    }
    // An exponent or anything else that may go on the number is left to the
    // full grammar; so are words whose digits could overflow.
    if (decimals < 3 || digits + decimals > 19 || (p < last && (*p == 'e' || *p == 'E' || *p == '.')))
        return nullptr;
    if (n > (std::uint64_t{1} << 31) - 1 + negative)
        return nullptr;  // out of range: the full parse gives the value for the message
    const std::uint64_t nearest = r < q - r ? r : q - r;
    if (static_cast<double>(nearest) <= static_cast<double>(q) * static_cast<double>(n + 1) * 0x1p-52)
        return nullptr;
    const auto magnitude = static_cast<std::int64_t>(n);
    c.hundredths = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    c.inRange = true;
    return p;
}

} // namespace parse_coordinate

// The coordinate at the start of [first, last): where it ends, or nullptr
// when no number starts there (as ParseReal). On failure `c` is untouched.
inline const char* ParseCoordinate(const char* first, const char* last, ScaledCoordinate& c)
{
    if (const char* end = parse_coordinate::Decide(first, last, c))
        return end;
    double x = 0;
    const char* const end = ParseReal(first, last, x);
    if (end) {
        c.value = x;
        c.inRange = ScaleCoordinate(x, c.hundredths);
    }
    return end;
}

} // namespace rv
