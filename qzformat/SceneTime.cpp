/*
 * Computes scene times and time steps in long double, converting to double only at the end.
 */
#include "qzformat/SceneTime.h"

namespace rv {

double SceneTime(double time0, std::int64_t index, double dt)
{
    const long double step = static_cast<long double>(index) * static_cast<long double>(dt);
    return static_cast<double>(static_cast<long double>(time0) + step);
}

double SceneTime(const TQZHeader& h, std::int64_t k)
{
    // Scene k is at index k - 1, so scene 1 falls at Time0.
    return SceneTime(h.Time0, k - 1, h.Dt);
}

double TimeStep(double dt, std::int64_t step)
{
    return static_cast<double>(static_cast<long double>(step) * static_cast<long double>(dt));
}

} // namespace rv
