#include "fileops/MoleculeList.h"

#include "common/TextToNumber.h"

#include <algorithm>

namespace rv {

std::string AllMoleculesList(std::int32_t nMol)
{
    return "1-" + std::to_string(nMol);
}

namespace {

void SelectItem(std::string_view item, std::vector<bool>& selected)
{
    const auto nMol = static_cast<std::int64_t>(selected.size());
    const std::size_t dash = item.find('-');
    if (dash == std::string_view::npos) {
        const std::int64_t k = StrToInt(item);
        if (k >= 1 && k <= nMol)
            selected[static_cast<std::size_t>(k - 1)] = true;
        return;
    }
    // Cut at the first "-": "1--5" is the range 1 to -5, which keeps nothing.
    const std::int64_t first = std::max<std::int64_t>(StrToInt(item.substr(0, dash)), 1);
    const std::int64_t last = std::min<std::int64_t>(StrToInt(item.substr(dash + 1)), nMol);
    for (std::int64_t j = first; j <= last; ++j)
        selected[static_cast<std::size_t>(j - 1)] = true;
}

} // namespace

std::vector<bool> ParseMoleculeList(std::string_view text, std::int32_t nMol)
{
    std::vector<bool> selected(static_cast<std::size_t>(std::max<std::int32_t>(nMol, 0)), false);
    for (;;) {
        const std::size_t comma = text.find(',');
        SelectItem(text.substr(0, comma), selected);
        if (comma == std::string_view::npos)
            return selected;
        text.remove_prefix(comma + 1);
    }
}

} // namespace rv
