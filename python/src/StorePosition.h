#pragma once
// A position from Python stored in an atom record as the Make run stores a
// position-file coordinate: x 100, truncated toward zero.
#include "qzformat/QZRecords.h"

#include <cstdint>
#include <string_view>

namespace rv::py {

// `xyz` holds x, y, z in the length unit. Throws Refusal, its sentence
// beginning with `where` ("In scene 3 "), naming the atom (from 1) and the
// value when a value does not fit.
void StorePosition(const double* xyz, TAtomRecord& atom, std::string_view where, std::int64_t atomNumber);

} // namespace rv::py
