#pragma once
// The fuzz body for simulation trajectories (LAMMPS dump, XYZ, .gro). Any
// outcome but a crash, a sanitizer report or an unexpected exception is fine.
#include <cstddef>
#include <cstdint>
#include <string>

namespace rv::fuzz {

// The first byte picks the reader (the one detected from the content, or
// one of the format table); the rest is the file. It is counted, then read frame by
// frame. `folder` must exist; the file is written there.
void ExerciseTrajectoryInput(const std::uint8_t* data, std::size_t size, const std::string& folder);

} // namespace rv::fuzz
