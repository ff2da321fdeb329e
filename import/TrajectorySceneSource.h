#pragma once
// Hands an imported trajectory's frames to a Make run as its scenes: on one
// thread each frame read whole, on several taken in order and its numbers
// converted by the thread that makes its scene.
#include "import/ImportedTrajectory.h"
#include "make/SceneSource.h"

#include <string>

namespace rv {

class TrajectorySceneSource : public SceneSource {
public:
    explicit TrajectorySceneSource(ImportedTrajectory& trajectory) : trajectory_(trajectory) {}
    void readScene(int scene, std::span<TAtomRecord> atoms) override;
    void skipScene(int scene) override;
    std::optional<RegionSizes> sceneRegion() const override { return trajectory_.sceneRegion(); }

    std::unique_ptr<SourceScene> newScene() override { return std::make_unique<Scene>(); }
    bool takeScene(int scene, SourceScene& state, std::span<TAtomRecord> atoms, RegionSizes& region) override;
    void parseScene(int scene, SourceScene& state, std::span<TAtomRecord> atoms) override;

private:
    struct Scene : SourceScene {
        SceneFrame frame;
        bool taken = false;
        std::string stoppedBy;  // when not taken: the bad frame that ended the trajectory, if one did
    };

    ImportedTrajectory& trajectory_;
};

} // namespace rv
