#pragma once
// Hands an imported trajectory's frames to a Make run as its scenes.
#include "import/ImportedTrajectory.h"
#include "make/SceneSource.h"

namespace rv {

class TrajectorySceneSource : public SceneSource {
public:
    explicit TrajectorySceneSource(ImportedTrajectory& trajectory) : trajectory_(trajectory) {}
    void readScene(int scene, std::span<TAtomRecord> atoms) override;
    void skipScene(int scene) override;
    std::optional<RegionSizes> sceneRegion() const override { return trajectory_.sceneRegion(); }

private:
    ImportedTrajectory& trajectory_;
};

} // namespace rv
