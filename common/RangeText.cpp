/*
 * Parses "A-B" into an IntRange; CountedRange keeps only ranges that start at 1 or more and do not
 * descend.
 */
#include "common/RangeText.h"

#include "common/Errors.h"
#include "common/TextToNumber.h"

namespace rv {

std::optional<IntRange> SplitRange(std::string_view text)
{
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    return IntRange{StrToInt(text.substr(0, dash)), StrToInt(text.substr(dash + 1))};
}

std::optional<IntRange> CountedRange(std::string_view text)
{
    try {
        const std::optional<IntRange> range = SplitRange(text);
        // For example "3-2" and "0-4" give no value, and a ConversionError from either side also
        // becomes no value.
        if (range && range->first >= 1 && range->first <= range->last)
            return range;
    } catch (const ConversionError&) {
    }
    return std::nullopt;
}

} // namespace rv
