#include "import/TrajectorySceneSource.h"

#include "common/Errors.h"
#include "common/PrintableText.h"
#include "make/ReadScene.h"
#include "make/ScaleCoordinate.h"

#include <fmt/format.h>

namespace rv {

namespace {

[[noreturn]] void ThrowNoFrame(const std::string& path, int scene)
{
    throw FileError(fmt::format("{} holds no complete frame for scene {}.", QuotedPath(path), scene));
}

} // namespace

void TrajectorySceneSource::readScene(int scene, std::span<TAtomRecord> atoms)
{
    if (!trajectory_.nextScene()) {
        if (!trajectory_.stoppedBy().empty())
            throw TrajectoryStopped(trajectory_.stoppedBy());
        ThrowNoFrame(trajectory_.path(), scene);
    }
    const auto& xyz = trajectory_.scene();
    if (xyz.size() != atoms.size())
        throw Refusal(fmt::format("{} has {} atoms a scene, the QZ header {}.", QuotedPath(trajectory_.path()), xyz.size(),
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

void TrajectorySceneSource::skipScene(int scene)
{
    if (!trajectory_.passOver())
        ThrowNoFrame(trajectory_.path(), scene);
}

} // namespace rv
