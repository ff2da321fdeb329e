#include "viewer/RenderCommand.h"

#include "viewer/OffscreenRender.h"
#include "viewer/core/Trajectory.h"

#include <fmt/format.h>

#include <cstdio>
#include <exception>

using namespace rv::view;

namespace {

void Fail(const std::string& text) { std::fprintf(stderr, "qzview: %s\n", text.c_str()); }

} // namespace

int RunRender(const ViewerOptions& o)
{
    try {
        Trajectory trajectory(o.file);
        Palette palette;
        if (!o.palette.empty())
            palette.load(o.palette);
        const int count = trajectory.sceneCount();
        const auto [first, last] = o.scenes ? *o.scenes : std::pair{o.scene.value_or(1), o.scene.value_or(1)};
        if (last > count) {
            Fail(fmt::format("{} holds {} complete scenes; scene {} is not among them.", o.file, count, last));
            return ExitFailed;
        }
        OffscreenRender render(o.width, o.height);
        if (!render.ready()) {
            Fail("cannot draw off screen: " + render.error().toStdString());
            return ExitFailed;
        }
        Camera camera;
        camera.fit(RegionOf(trajectory.header()));
        camera.viewAlong(o.view.value_or(ViewAxis::Iso));
        camera.setOrthographic(o.orthographic);
        const DrawSettings settings{.atomScale = o.atomScale, .showBonds = o.showBonds, .showBox = o.showBox, .hiddenCodes = {}};
        for (int k = first; k <= last; ++k) {
            trajectory.show(k);
            const std::string path = o.scenes ? NumberedPath(o.renderPath, k) : o.renderPath;
            render.setDrawList(trajectory.drawList(palette, settings));
            const QImage image = render.draw(camera, o.lightBackground);
            if (!image.save(QString::fromStdString(path), "PNG")) {
                Fail(fmt::format("The picture {} cannot be written.", path));
                return ExitFailed;
            }
        }
        return ExitDone;
    } catch (const std::exception& e) {
        Fail(e.what());
        return ExitFailed;
    }
}
