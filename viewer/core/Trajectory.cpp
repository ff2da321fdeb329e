/*
 * Keeps one open scene file and the records of the scene shown, rereading records only when
 * another scene number is asked for.
 */
#include "viewer/core/Trajectory.h"

#include "viewer/core/SceneGeometry.h"

#include <algorithm>

namespace rv::view {

Trajectory::Trajectory(const std::string& path) : file_(path)
{
    show(1);
}

void Trajectory::show(int k)
{
    if (file_.completeScenes() == 0)
        return;
    // For example, with 5 complete scenes, show(9) reads scene 5 and show(0) reads scene 1. Asking
    // for the scene already shown reads nothing.
    k = std::clamp(k, 1, file_.completeScenes());
    if (k == scene_)
        return;
    // Sized only now: a complete scene is on disk, so its counts are real.
    atoms_.resize(static_cast<std::size_t>(AtomsPerScene(header())));
    bonds_.resize(static_cast<std::size_t>(header().NBond));
    file_.readScene(k, atoms_, bonds_);
    scene_ = k;
}

bool Trajectory::refresh()
{
    const int before = file_.completeScenes();
    file_.refresh();
    // A file opened with no complete scene shows scene 1 as soon as refresh finds one.
    if (scene_ == 0)
        show(1);
    return file_.completeScenes() > before;
}

DrawList Trajectory::drawList(const Palette& palette, const DrawSettings& settings) const
{
    return BuildDrawList(header(), file_.sizes(), atoms_, bonds_, palette, settings);
}

std::vector<LegendEntry> Trajectory::legend(const Palette& palette) const
{
    return LegendFor(atoms_, bonds_, palette);
}

double Trajectory::time() const
{
    // Before any scene is shown, scene 1's time is given.
    return SceneTime(header(), std::max(scene_, 1));
}

} // namespace rv::view
