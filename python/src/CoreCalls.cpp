#include "CoreCalls.h"

#include "make/MakeQZ.h"
#include "runframe/SceneTime.h"
#include "viewer/core/Palette.h"

#include <array>

namespace rv::py {

double SceneTimeOf(const TQZHeader& h, std::int64_t index)
{
    return static_cast<double>(SceneTime(h.Time0, index, h.Dt));
}

double StoredToLength(std::int32_t stored)
{
    return static_cast<double>(stored * 0.01L);
}

int BondKindIndex(std::uint8_t code)
{
    return static_cast<int>(view::BondKindOf(code));
}

const std::string& BondKindLabel(int index)
{
    static const std::array<std::string, 4> labels = {"1-1", "1-2", "2-2", "other"};
    return labels.at(static_cast<std::size_t>(index));
}

RunOutcome RunMakeQZ(const MakeInputs& inputs, const RunContext& ctx, SceneSource& scenes)
{
    int defaultColor = 0;  // no earlier run: the page's start value
    return MakeQZ(inputs, defaultColor, ctx, scenes);
}

} // namespace rv::py
