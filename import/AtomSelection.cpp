/*
 * Turns a --group1 selection of the form kind:LIST into one flag per atom of an AtomTable.
 * SelectAtoms splits the text at its first colon and hands the list to ByNumber for ids and types,
 * or to ByName for elements and residue names. Number lists become ranges through
 * ParseMoleculeList; name lists are split at commas and matched exactly. When the table has no
 * column for the kind, the Refusal quotes DescribeAtoms. DescribeAtoms summarises the table with
 * NumberRanges and Names, each of which stops after ListedValues entries.
 */
#include "import/AtomSelection.h"

#include "common/Errors.h"
#include "fileops/MoleculeList.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <set>

namespace rv {
namespace {

// Empty names are dropped, so "O,,N," gives O and N. After the last comma, the substring runs to
// the end of the list.
std::vector<std::string_view> SplitNames(std::string_view list)
{
    std::vector<std::string_view> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string_view name = list.substr(start, comma == std::string_view::npos ? comma : comma - start);
        if (!name.empty())
            names.push_back(name);
        if (comma == std::string_view::npos)
            return names;
        start = comma + 1;
    }
}

std::vector<bool> ByNumber(const std::vector<int>& values, std::string_view list)
{
    // This is the upper bound handed to ParseMoleculeList. It is at least 1 whenever the table has
    // values, even if every value is zero or negative, and 0 for an empty table.
    const int largest = values.empty() ? 0 : std::max(1, *std::ranges::max_element(values));
    const std::vector<MoleculeRange> ranges = ParseMoleculeList(list, largest);
    std::vector<bool> chosen(values.size());
    // Range ends are inclusive: with ranges 1..3 and 7..7, the values 2, 5 and 7 give true, false
    // and true.
    for (std::size_t i = 0; i < values.size(); ++i)
        chosen[i] = std::ranges::any_of(ranges, [v = values[i]](const MoleculeRange& r) {
            return v >= r.first && v <= r.last;
        });
    return chosen;
}

std::vector<bool> ByName(const std::vector<std::string>& values, std::string_view list)
{
    const std::vector<std::string_view> names = SplitNames(list);
    std::vector<bool> chosen(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        chosen[i] = std::ranges::find(names, std::string_view(values[i])) != names.end();
    return chosen;
}

// A message lists this many values of a kind at most.
constexpr std::size_t ListedValues = 20;

// "1-3,7,9-12": the values as the id and type lists take them.
std::string NumberRanges(const std::vector<int>& values)
{
    const std::set<int> distinct(values.begin(), values.end());
    std::string text;
    std::size_t listed = 0;
    // Each pass takes one run of consecutive values, and `listed` counts runs rather than values:
    // {1,2,3,7,9,10} gives "1-3,7,9-10".
    for (auto it = distinct.begin(); it != distinct.end() && listed < ListedValues; ++listed) {
        const int first = *it;
        int last = first;
        while (++it != distinct.end() && *it == last + 1)
            ++last;
        text += fmt::format("{}{}", text.empty() ? "" : ",", first == last ? fmt::format("{}", first)
                                                                         : fmt::format("{}-{}", first, last));
        // ",..." is added only after the twentieth run, and only when more values remain.
        if (listed + 1 == ListedValues && it != distinct.end())
            text += ",...";
    }
    return text;
}

std::string Names(const std::vector<std::string>& values)
{
    const std::set<std::string> distinct(values.begin(), values.end());
    std::string text;
    std::size_t listed = 0;
    for (const std::string& name : distinct) {
        // Once twenty names are listed, the rest are counted instead: 25 distinct names give
        // twenty names and " and 5 more". The set keeps them in byte order.
        if (listed++ == ListedValues)
            return text + fmt::format(" and {} more", distinct.size() - ListedValues);
        text += (text.empty() ? "" : ",") + name;
    }
    return text;
}

} // namespace

std::string DescribeAtoms(const AtomTable& atoms)
{
    // Ids are always described; the other columns appear only when the table has them.
    std::string text = fmt::format("{} atom{}: ids {}", atoms.size(), atoms.size() == 1 ? "" : "s",
                                   NumberRanges(atoms.ids));
    if (!atoms.types.empty())
        text += fmt::format(", types {}", NumberRanges(atoms.types));
    if (!atoms.elements.empty())
        text += fmt::format(", elements {}", Names(atoms.elements));
    if (!atoms.resnames.empty())
        text += fmt::format(", residue names {}", Names(atoms.resnames));
    return text;
}

std::vector<bool> SelectAtoms(const AtomTable& atoms, std::string_view selection)
{
    const std::size_t colon = selection.find(':');
    const std::string_view kind = selection.substr(0, colon);
    const std::string_view list = colon == std::string_view::npos ? std::string_view{} : selection.substr(colon + 1);
    auto missing = [&](std::string_view what) {
        return Refusal(fmt::format("--group1 {}: the file has no {}; it holds {}.", selection, what, DescribeAtoms(atoms)));
    };
    // Both "id" with no colon and "id:" with nothing after it are refused here, before any kind is
    // looked at.
    if (colon == std::string_view::npos || list.empty())
        throw Refusal(fmt::format("--group1 {}: expected type:LIST, element:LIST, resname:LIST or id:LIST.", selection));
    // Ids have no emptiness check: an empty table simply yields an empty vector.
    if (kind == "id")
        return ByNumber(atoms.ids, list);
    if (kind == "type") {
        if (atoms.types.empty())
            throw missing("atom types");
        return ByNumber(atoms.types, list);
    }
    if (kind == "element") {
        if (atoms.elements.empty())
            throw missing("elements");
        return ByName(atoms.elements, list);
    }
    if (kind == "resname") {
        if (atoms.resnames.empty())
            throw missing("residue names");
        return ByName(atoms.resnames, list);
    }
    throw Refusal(fmt::format("--group1 {}: expected type:LIST, element:LIST, resname:LIST or id:LIST.", selection));
}

} // namespace rv
