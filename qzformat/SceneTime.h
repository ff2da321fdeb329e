#pragma once
// The time of a scene. Time0 + index x Dt is worked out with a 64-bit
// significand (long double on x86-64), rounded to nearest after the product
// and after the sum, then rounded to double once: the Time0 a file made of a
// run's scenes from that one on stores. Every program shows a scene at this
// time and the joining of parts compares with it, so parts of one run made
// apart meet exactly whatever Dt is.
#include "qzformat/QZRecords.h"

#include <cstdint>

namespace rv {

// Time0 + index x Dt, index counting from 0 for the first scene.
double SceneTime(double time0, std::int64_t index, double dt);

// The time of scene k (from 1) of a file with header h.
double SceneTime(const TQZHeader& h, std::int64_t k);

// The time between scenes `step` apart, step x Dt: the Dt of a file that
// keeps every step-th scene.
double TimeStep(double dt, std::int64_t step);

} // namespace rv
