#pragma once
// The fuzz bodies for the text inputs. Any outcome but a crash, a sanitizer
// report, an unexpected exception or a broken output is fine; a broken
// output (a QZ file whose length is not what its header announces) aborts.
#include <cstddef>
#include <cstdint>
#include <string>

namespace rv::fuzz {

// The bytes as a position file: its head read by a fixed layout, as the
// Make page does, then a whole Make run with bonds and a mask file.
// `folder` must exist; the files are written there.
void ExercisePositionInput(const std::uint8_t* data, std::size_t size, const std::string& folder);

// The bytes as a setup file: loaded, saved and loaded again.
void ExerciseSetupInput(const std::uint8_t* data, std::size_t size, const std::string& folder);

} // namespace rv::fuzz
