/*
 * Turns the frames of an ImportedTrajectory into the QZ atom records of Make's scenes. readScene
 * takes the next frame whole. takeScene and parseScene split that work: takeScene, called in scene
 * order, keeps the frame and its region in the scene's own Scene state, and parseScene later
 * converts them into records. When no frame comes, a non-empty stoppedBy turns into
 * TrajectoryStopped (a bad frame ended the trajectory); otherwise it becomes a FileError for a
 * plain end.
 */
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

// The scene's coordinates in hundredths.
void PutScene(const std::string& path, int scene, const std::vector<std::array<double, 3>>& xyz,
              std::span<TAtomRecord> atoms)
{
    // The frame's atom count must equal the number of records the QZ header sized, for example
    // "has 5 atoms a scene, the QZ header 6".
    if (xyz.size() != atoms.size())
        throw Refusal(fmt::format("{} has {} atom{} a scene, the QZ header {}.", QuotedPath(path), xyz.size(),
                                  xyz.size() == 1 ? "" : "s", atoms.size()));
    for (std::size_t n = 0; n < atoms.size(); ++n) {
        // Pointers to the three fields let one loop over the axes fill X, Y and Z.
        std::int32_t* const coordinates[3] = {&atoms[n].X, &atoms[n].Y, &atoms[n].Z};
        for (int axis = 0; axis < 3; ++axis) {
            // ScaleCoordinate fails when the value in hundredths does not fit the record;
            // "XYZ"[axis] picks the axis letter for the message.
            if (!ScaleCoordinate(xyz[n][axis], *coordinates[axis]))
                throw Refusal(fmt::format("In scene {} the {} coordinate of atom {} is {}, outside the range of a QZ "
                                          "file (-21474836.48 to 21474836.47).",
                                          scene, "XYZ"[axis], n + 1, xyz[n][axis]));
        }
    }
}

// Why scene `scene` has no frame: a bad frame ended the trajectory, or the
// file did.
[[noreturn]] void ThrowMissing(const std::string& path, int scene, const std::string& stoppedBy)
{
    // An empty stoppedBy means the file simply ended.
    if (!stoppedBy.empty())
        throw TrajectoryStopped(stoppedBy);
    ThrowNoFrame(path, scene);
}

} // namespace

void TrajectorySceneSource::readScene(int scene, std::span<TAtomRecord> atoms)
{
    if (!trajectory_.nextScene())
        ThrowMissing(trajectory_.path(), scene, trajectory_.stoppedBy());
    PutScene(trajectory_.path(), scene, trajectory_.scene(), atoms);
}

bool TrajectorySceneSource::takeScene(int, SourceScene& state, std::span<TAtomRecord>, RegionSizes& region)
{
    auto& s = static_cast<Scene&>(state);
    // When nothing is taken, the reason is kept in this scene's own state, so that parseScene can
    // report it for this scene.
    s.taken = trajectory_.takeScene(s.frame);
    if (!s.taken) {
        s.stoppedBy = trajectory_.stoppedBy();
        return false;
    }
    region = s.frame.region;
    return true;
}

void TrajectorySceneSource::parseScene(int scene, SourceScene& state, std::span<TAtomRecord> atoms)
{
    auto& s = static_cast<Scene&>(state);
    // A scene that could not be taken fails here, in parseScene; takeScene only returned false.
    if (!s.taken)
        ThrowMissing(trajectory_.path(), scene, s.stoppedBy);
    // makeScene fills s.frame.xyz from the taken frame, and PutScene then scales it.
    trajectory_.makeScene(s.frame);
    PutScene(trajectory_.path(), scene, s.frame.xyz, atoms);
}

void TrajectorySceneSource::skipScene(int scene)
{
    // A frame missing during a skip is reported as a plain missing frame, without stoppedBy.
    if (!trajectory_.passOver())
        ThrowNoFrame(trajectory_.path(), scene);
}

} // namespace rv
