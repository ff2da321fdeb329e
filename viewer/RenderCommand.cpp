#include "viewer/RenderCommand.h"

#include "qzformat/QZSceneFile.h"
#include "viewer/SceneExport.h"
#include "viewer/core/Movie.h"
#include "viewer/core/SceneGeometry.h"

#include <algorithm>
#include <cstdio>
#include <exception>

using namespace rv::view;

int RunRender(const ViewerOptions& o)
{
    ExportJob job;
    job.file = o.file;
    int sceneCount = 0;
    try {
        if (!o.palette.empty())
            job.palette.load(o.palette);
        const rv::QZSceneFile file(o.file);
        sceneCount = file.completeScenes();
        const Region region = RegionOf(file.header());
        // With the images the picture frames all 27 boxes.
        job.camera.fit(o.images ? Region{region.low - region.size(), region.high + region.size()} : region);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qzview: %s\n", e.what());
        return ExitFailed;
    }
    job.camera.viewAlong(o.view.value_or(ViewAxis::Iso));
    job.camera.setOrthographic(o.orthographic);
    job.settings = {.atomScale = o.atomScale, .showBonds = o.showBonds, .showBox = o.showBox, .hiddenCodes = {},
                    .wrap = o.wrap, .images = o.images};
    job.lightBackground = o.lightBackground;
    job.width = o.width;
    job.height = o.height;
    std::tie(job.first, job.last) = o.scenes ? *o.scenes : std::pair{o.scene.value_or(1), o.scene.value_or(1)};
    // A movie of no range given has every complete scene.
    if (IsMoviePath(o.renderPath) && !o.scenes && !o.scene)
        std::tie(job.first, job.last) = std::pair{1, std::max(sceneCount, 1)};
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
