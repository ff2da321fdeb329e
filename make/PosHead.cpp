/*
 * Reads a position file's head item by item in a given layout, and reads its first lines for a
 * preview; both start by rewinding the reader.
 */
#include "make/PosHead.h"

#include <algorithm>

namespace rv {

HeadNumber NumberOfItem(std::string_view item)
{
    static constexpr std::array<std::string_view, 5> integerItems = {ItemInt, ItemMolType, ItemNMol1, ItemNMol2,
                                                                      ItemNScene};
    // The integer list is checked first, so an item that is also in HeaderItems reads as an
    // integer.
    if (std::ranges::find(integerItems, item) != integerItems.end())
        return HeadNumber::Integer;
    if (std::ranges::find(HeaderItems, item) != HeaderItems.end())
        return HeadNumber::Real;
    return HeadNumber::None;
}

std::vector<HeadValue> ReadPosHead(PosTextReader& pos, const std::vector<std::string>& layout)
{
    pos.rewind();
    std::vector<HeadValue> values;
    values.reserve(layout.size());
    for (const std::string& item : layout) {
        // An item of kind None reads nothing, so it takes no word of the file.
        HeadValue value{.item = item, .kind = NumberOfItem(item)};
        if (value.kind == HeadNumber::Integer)
            value.read = pos.readInt(value.integer);
        else if (value.kind == HeadNumber::Real)
            value.read = pos.readReal(value.real);
        values.push_back(std::move(value));
    }
    return values;
}

std::vector<std::string> ReadPreviewLines(PosTextReader& pos, int count)
{
    pos.rewind();
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(pos.readLine());
    // Rewound again so that whatever reads next starts from the file's first line, not after the
    // preview.
    pos.rewind();
    return lines;
}

} // namespace rv
