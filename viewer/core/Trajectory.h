#pragma once
// The file the viewer shows and its current scene: one scene's records in
// memory at a time, read by number.
#include "qzformat/QZSceneFile.h"
#include "viewer/core/DrawList.h"
#include "viewer/core/Legend.h"

#include <memory>
#include <string>
#include <vector>

namespace rv::view {

class Trajectory {
public:
    // Opens the file (QZSceneFile's refusals) and reads scene 1 when there is one.
    explicit Trajectory(const std::string& path);

    const QZSceneFile& file() const { return file_; }
    const TQZHeader& header() const { return file_.header(); }
    int sceneCount() const { return file_.completeScenes(); }
    int scene() const { return scene_; }  // 0 while the file holds no complete scene

    // Reads scene k, clamped to 1..sceneCount().
    void show(int k);
    // Looks for scenes written since; true when there are more.
    bool refresh();

    DrawList drawList(const Palette& palette, const DrawSettings& settings) const;
    std::vector<LegendEntry> legend(const Palette& palette) const;
    double time() const;  // of the scene shown

private:
    QZSceneFile file_;
    std::vector<TAtomRecord> atoms_;
    std::vector<TBondRecord> bonds_;
    int scene_ = 0;
};

} // namespace rv::view
