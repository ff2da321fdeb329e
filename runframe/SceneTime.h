#pragma once
// The time of a scene worked out as the file format's times are: with a
// 64-bit significand (long double on x86-64), rounded to nearest after the
// product and after the sum, and never rounded to double on the way.
#include <cstdint>

namespace rv {

// Time0 + index x Dt, index counting from 0 for the first scene.
long double SceneTime(double time0, std::int64_t index, double dt);

// The time between scenes `step` apart: step x Dt.
long double TimeStep(double dt, std::int64_t step);

} // namespace rv
