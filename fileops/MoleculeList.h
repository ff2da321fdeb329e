#pragma once
// The list of molecules to keep, as typed in the molecule dialog: items
// separated by ",", each a number k or a range a-b ("2,4-6,9", "1-40").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

// Molecules first..last, counted from 1.
struct MoleculeRange {
    std::int32_t first;
    std::int32_t last;

    bool operator==(const MoleculeRange&) const = default;
};

// The list that keeps all nMol molecules: "1-" followed by nMol.
std::string AllMoleculesList(std::int32_t nMol);

// The kept molecules of 1..nMol as ranges in increasing order that neither
// overlap nor touch, so their size follows the text, not nMol. A range is
// clamped to 1..nMol, a single number outside it is ignored. A piece that is
// not an integer (an empty one included) raises ConversionError quoting it.
std::vector<MoleculeRange> ParseMoleculeList(std::string_view text, std::int32_t nMol);

} // namespace rv
