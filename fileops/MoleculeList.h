#pragma once
// The list of molecules to keep, as typed in the molecule dialog: items
// separated by ",", each a number k or a range a-b ("2,4-6,9", "1-40").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

// The list that keeps all nMol molecules: "1-" followed by nMol.
std::string AllMoleculesList(std::int32_t nMol);

// Flags for molecules 1..nMol (index 0 is molecule 1). A range is clamped
// to 1..nMol, a single number outside it is ignored. A piece that is not an
// integer (an empty one included) raises ConversionError quoting it.
std::vector<bool> ParseMoleculeList(std::string_view text, std::int32_t nMol);

} // namespace rv
