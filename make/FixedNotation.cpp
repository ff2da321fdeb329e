#include "make/FixedNotation.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace rv {
namespace {

constexpr int SignificantDigits = 15;

// Decimal exponent of the value once rounded to 15 significant digits.
int RoundedExponent(const std::string& scientific)
{
    const auto e = scientific.find('e');
    int exponent = 0;
    const char* first = scientific.data() + e + 1;
    if (*first == '+')
        ++first;
    std::from_chars(first, scientific.data() + scientific.size(), exponent);
    return exponent;
}

} // namespace

std::string FixedText(double value, int decimals)
{
    const std::string scientific = fmt::format("{:.{}e}", value, SignificantDigits - 1);
    const int exponent = RoundedExponent(scientific);
    const int kept = std::min(decimals, SignificantDigits - 1 - exponent);
    std::string text;
    if (kept >= 0) {
        // One rounding, at whichever comes first: the decimals or the 15th digit.
        text = fmt::format("{:.{}f}", value, kept);
        if (kept == 0 && decimals > 0)
            text += '.';  // "{:.0f}" writes no point
        text.append(decimals - kept, '0');
    } else {
        // More than 15 integer digits: the 15 digits, then zeros.
        const bool negative = scientific.front() == '-';
        std::string digits;
        for (char c : scientific.substr(0, scientific.find('e')))
            if (c >= '0' && c <= '9')
                digits += c;
        text.assign(negative ? 1 : 0, '-');
        text += digits;
        text.append(exponent + 1 - digits.size(), '0');
        if (decimals > 0)
            text.append(1, '.').append(decimals, '0');
    }
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

} // namespace rv
