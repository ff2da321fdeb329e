/*
 * Computes time0 + index × dt with the product and the sum carried out in long double.
 */
#include "fileops/SceneTime.h"

namespace rv {

long double SceneTime(double time0, std::int64_t index, double dt)
{
    const long double product = static_cast<long double>(index) * static_cast<long double>(dt);
    return static_cast<long double>(time0) + product;
}

} // namespace rv
