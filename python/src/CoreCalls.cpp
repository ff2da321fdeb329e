/*
 * Thin forwards from the Python module to core code: scene times, the coordinate scale, bond kinds
 * and their labels, and the Make run.
 */
#include "CoreCalls.h"

#include "make/MakeQZ.h"
#include "qzformat/BondCodes.h"
#include "qzformat/SceneTime.h"

#include <array>

namespace rv::py {

double SceneTimeOf(const TQZHeader& h, std::int64_t index)
{
    return SceneTime(h.Time0, index, h.Dt);
}

double StoredToLength(std::int32_t stored)
{
    return static_cast<double>(stored * Hundredth);
}

int BondKindIndex(std::uint8_t code)
{
    return static_cast<int>(BondKindOf(code));
}

const std::string& BondKindLabel(int index)
{
    static const std::array<std::string, 4> labels = {"1-1", "1-2", "2-2", "other"};
    // at throws for an index outside 0 to 3.
    return labels.at(static_cast<std::size_t>(index));
}

RunOutcome RunMakeQZ(const MakeInputs& inputs, const RunContext& ctx, SceneSource& scenes)
{
    // Zero is passed as the default colour, and only the run's outcome is returned.
    const int defaultColor = 0;  // no earlier run: the page's start value
    return MakeQZ(inputs, defaultColor, ctx, scenes).outcome;
}

} // namespace rv::py
