#pragma once
// The grammar of a range "A-B" wherever a program reads one: a molecule
// list's items, the scenes of qztool and of qzview. A and B are integers by
// StrToInt's grammar (optional leading blanks, optional sign, digits), cut
// at the first "-", so "1--5" is 1 to -5.
#include <cstdint>
#include <optional>
#include <string_view>

namespace rv {

struct IntRange {
    std::int32_t first;
    std::int32_t last;

    bool operator==(const IntRange&) const = default;
};

// No value when the text holds no "-"; a side that is not an integer raises
// ConversionError quoting it.
std::optional<IntRange> SplitRange(std::string_view text);

// A range of things counted from 1 (scenes): "A-B" with 1 <= A <= B. No
// value for any other text.
std::optional<IntRange> CountedRange(std::string_view text);

} // namespace rv
