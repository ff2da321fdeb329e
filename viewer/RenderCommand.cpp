#include "viewer/RenderCommand.h"

#include "common/PrintableText.h"
#include "viewer/SceneExport.h"
#include "viewer/core/LiveTrajectory.h"
#include "viewer/core/Movie.h"
#include "viewer/core/SceneGeometry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

namespace rv::view {

namespace {

// A file still being written is waited for as long as its scenes keep
// coming; a run that wrote no new scene for this long is given up on.
constexpr auto Patience = std::chrono::seconds(60);

} // namespace

int RunRender(const ViewerOptions& o)
{
    ExportJob job;
    job.file = o.file;
    std::unique_ptr<LiveTrajectory> live;
    try {
        if (!o.palette.empty())
            job.palette.load(o.palette);
        live = std::make_unique<LiveTrajectory>(o.file);
        // A run still writing the file: the scenes asked for are drawn once on disk.
        const int last = o.scenes ? o.scenes->second : o.scene.value_or(1);
        if (!WaitForScene(*live, last, Patience) && live->written()) {
            std::fprintf(stderr, "qzview: Scene %d of %s has not reached the disk: no new scene came for %d seconds.\n",
                         last, rv::QuotedPath(o.file).c_str(), int(Patience.count()));
            return ExitFailed;
        }
        if (!live->trajectory())
            throw std::runtime_error(live->note());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qzview: %s\n", e.what());
        return ExitFailed;
    }
    ViewedTrajectory& trajectory = *live->trajectory();
    job.source = &trajectory;
    job.settings = {.atomScale = o.atomScale, .showBonds = o.showBonds, .showBox = o.showBox, .hiddenCodes = {},
                    .wrap = o.wrap, .images = o.images};
    std::tie(job.first, job.last) = o.scenes ? *o.scenes : std::pair{o.scene.value_or(1), o.scene.value_or(1)};
    // A movie of no range given has every complete scene.
    if (IsMoviePath(o.renderPath) && !o.scenes && !o.scene)
        std::tie(job.first, job.last) = std::pair{1, std::max(trajectory.sceneCount(), 1)};
    // The picture frames what the first scene drawn shows: the region, atoms
    // left outside it, the images round it.
    trajectory.show(job.first);
    job.camera.fit(DrawnExtent(trajectory.drawList(job.palette, job.settings), RegionOf(trajectory.header())));
    job.camera.viewAlong(o.view.value_or(ViewAxis::Iso));
    job.camera.setOrthographic(o.orthographic);
    job.lightBackground = o.lightBackground;
    job.width = o.width;
    job.height = o.height;
    std::string error;
    if (IsMoviePath(o.renderPath))
        error = ExportMovie(job, o.fps, o.renderPath, {});
    else
        error = ExportPictures(job, [&](int k) { return o.scenes ? NumberedPath(o.renderPath, k) : o.renderPath; }, {});
    if (error.empty())
        return ExitDone;
    std::fprintf(stderr, "qzview: %s\n", error.c_str());
    return ExitFailed;
}

} // namespace rv::view
