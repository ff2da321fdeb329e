#pragma once
// File extensions, setup keys and header items are compared with letter case
// ignored.
#include <algorithm>
#include <cctype>
#include <string_view>

namespace rv {

inline bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace rv
