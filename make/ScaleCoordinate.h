#pragma once
// Position-file coordinates in the QZ file's hundredths.
#include <cstdint>

namespace rv {

// A coordinate in hundredths of the file's unit: x times 100 with a 64-bit
// significand, truncated toward zero. False when it lies outside int32.
bool ScaleCoordinate(double x, std::int32_t& scaled);

} // namespace rv
