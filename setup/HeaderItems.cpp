/*
 * Sorts header item names into integer, real or none, and reads a position file head by a layout
 * using that sorting.
 */
#include "setup/HeaderItems.h"

#include <algorithm>

namespace rv {

HeadNumber NumberOfItem(std::string_view item)
{
    // These five items name integers. Any other of the twelve header items, "float" included,
    // names a real.
    static constexpr std::array<std::string_view, 5> integerItems = {ItemInt, ItemMolType, ItemNMol1, ItemNMol2,
                                                                      ItemNScene};
    if (std::ranges::find(integerItems, item) != integerItems.end())
        return HeadNumber::Integer;
    if (std::ranges::find(HeaderItems, item) != HeaderItems.end())
        return HeadNumber::Real;
    return HeadNumber::None;
}

std::vector<HeadValue> ReadPosHead(PosTextReader& pos, const std::vector<std::string>& layout)
{
    // Hands NumberOfItem to the general head reader as the rule that decides each item's number
    // kind.
    return ReadPosHead(pos, layout, NumberOfItem);
}

} // namespace rv
