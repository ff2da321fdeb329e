#pragma once
// Runs everything that reads a QZ file over arbitrary bytes: the header and
// length report, a full read of every scene, scenes by number, and a width
// conversion. Any outcome but a crash, a sanitizer report or an unexpected
// exception is fine.
#include <cstddef>
#include <cstdint>
#include <string>

namespace rv::fuzz {

// `folder` must exist; the bytes and the conversion's output are written there.
void ExerciseQZInput(const std::uint8_t* data, std::size_t size, const std::string& folder);

} // namespace rv::fuzz
