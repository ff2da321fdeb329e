/*
 * Computes scene times in long double: Time0 plus index times Dt, where the product stays in long
 * double and is never rounded to double before the sum.
 */
#include "runframe/SceneTime.h"

namespace rv {

long double SceneTime(double time0, std::int64_t index, double dt)
{
    return static_cast<long double>(time0) + TimeStep(dt, index);
}

long double TimeStep(double dt, std::int64_t step)
{
    return static_cast<long double>(step) * static_cast<long double>(dt);
}

} // namespace rv
