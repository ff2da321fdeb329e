#pragma once
// Setup files find their keys and header items letter case ignored.
#include <algorithm>
#include <cctype>
#include <string_view>

namespace rv {

inline bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace rv
