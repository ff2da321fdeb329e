#pragma once
// Choosing atoms by what the trajectory tells of them: "type:1,3",
// "element:O,N", "resname:SOL", "id:1-800,901" (numbers and ranges as in
// the molecule list).
#include "import/Trajectory.h"

#include <string>
#include <string_view>
#include <vector>

namespace rv {

// True for each atom the selection takes. Throws Refusal for an unknown kind
// or one the file has no column for, ConversionError for a bad number.
std::vector<bool> SelectAtoms(const AtomTable& atoms, std::string_view selection);

// What a selection may choose from, for a message: "648 atoms: ids 1-648,
// residue names SOL" (types as ranges, names sorted; long lists cut).
std::string DescribeAtoms(const AtomTable& atoms);

} // namespace rv
