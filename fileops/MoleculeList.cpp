/*
 * Turns a comma-separated molecule list into sorted, non-overlapping 1-based ranges clipped to
 * 1..nMol. Each item is read either as a range or as a single number. Items outside the molecule
 * count are dropped without error, so the result may be empty.
 */
#include "fileops/MoleculeList.h"

#include "common/RangeText.h"
#include "common/TextToNumber.h"

#include <algorithm>

namespace rv {

std::string AllMoleculesList(std::int32_t nMol)
{
    return "1-" + std::to_string(nMol);
}

namespace {

// The molecules one item selects, if any.
void AddItem(std::string_view item, std::int32_t nMol, std::vector<MoleculeRange>& ranges)
{
    const std::optional<IntRange> range = SplitRange(item);
    if (!range) {
        const int k = StrToInt(item);
        // A single number outside 1..nMol selects nothing instead of failing.
        if (k >= 1 && k <= nMol)
            ranges.push_back({k, k});
        return;
    }
    // "1--5" is the range 1 to -5, which keeps nothing.
    const int first = std::max(range->first, 1);
    const int last = std::min(range->last, nMol);
    if (first <= last)
        ranges.push_back({first, last});
}

// Items only add to the selection: sorted and merged, ranges say the same.
std::vector<MoleculeRange> Merged(std::vector<MoleculeRange> ranges)
{
    std::ranges::sort(ranges, {}, &MoleculeRange::first);
    std::vector<MoleculeRange> merged;
    for (const MoleculeRange& range : ranges) {
        // Adjacent ranges merge too, so 1-3 and 4-6 become 1-6; the 64-bit sum keeps last+1 from
        // overflowing at the int32 maximum.
        if (!merged.empty() && std::int64_t{range.first} <= std::int64_t{merged.back().last} + 1)
            merged.back().last = std::max(merged.back().last, range.last);
        else
            merged.push_back(range);
    }
    return merged;
}

} // namespace

std::vector<MoleculeRange> ParseMoleculeList(std::string_view text, std::int32_t nMol)
{
    std::vector<MoleculeRange> ranges;
    for (;;) {
        const std::size_t comma = text.find(',');
        AddItem(text.substr(0, comma), nMol, ranges);
        // The item without a comma after it is the last one; even an empty text reaches AddItem
        // once.
        if (comma == std::string_view::npos)
            return Merged(std::move(ranges));
        text.remove_prefix(comma + 1);
    }
}

} // namespace rv
