#include "import/TrajectorySceneSource.h"

#include "common/Errors.h"
#include "make/ReadScene.h"
#include "make/ScaleCoordinate.h"

#include <fmt/format.h>

namespace rv {

void TrajectorySceneSource::readScene(int scene, std::span<TAtomRecord> atoms)
{
    if (!trajectory_.nextScene())
        throw FileError(fmt::format("{} holds no complete frame for scene {}.", trajectory_.path(), scene));
    const auto& xyz = trajectory_.scene();
    if (xyz.size() != atoms.size())
        throw Refusal(fmt::format("{} has {} atoms a scene, the QZ header {}.", trajectory_.path(), xyz.size(),
                                  atoms.size()));
    for (std::size_t n = 0; n < atoms.size(); ++n) {
        std::int32_t* const coordinates[3] = {&atoms[n].X, &atoms[n].Y, &atoms[n].Z};
        for (int axis = 0; axis < 3; ++axis) {
            if (!ScaleCoordinate(xyz[n][axis], *coordinates[axis]))
                throw Refusal(fmt::format("In scene {} the {} coordinate of atom {} is {}, outside the range of a QZ "
                                          "file (-21474836.48 to 21474836.47).",
                                          scene, "XYZ"[axis], n + 1, xyz[n][axis]));
        }
    }
}

} // namespace rv
