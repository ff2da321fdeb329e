#pragma once
// Pictures without a window: an OpenGL 3.3 context on an off-screen surface
// drawing into a frame buffer object.
#include "viewer/SceneRenderer.h"
#include "viewer/core/Camera.h"
#include "viewer/core/DrawList.h"

#include <QImage>
#include <QString>

#include <memory>

namespace rv::view {

class OffscreenRender {
public:
    OffscreenRender(int width, int height);
    ~OffscreenRender();
    // False, with the reason in error(), when no OpenGL 3.3 context can be had.
    bool ready() const;
    QString error() const;

    // Hands a scene to the graphics card; draw() then pictures it from any camera.
    void setDrawList(const DrawList& list);
    QImage draw(const Camera& camera, bool lightBackground);
    // Draws and waits until the picture is done, without reading it back
    // (for measuring).
    void paint(const Camera& camera, bool lightBackground, Quality quality);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace rv::view
