/*
 * Draws scenes into an OpenGL frame buffer object on an off-screen surface, so pictures can be
 * made without a window. The constructor makes a 3.3 core context, checks the version it got,
 * makes a frame buffer with depth of the given size and initializes the renderer. It stops at the
 * first step that fails and leaves the reason in error(). Because fbo is reset on every later
 * failure, ready() is true only when all the steps succeeded. setDrawList and paint make the
 * context current before any GL work, and draw reads the finished frame back into a QImage.
 */
#include "viewer/OffscreenRender.h"

#include "viewer/SceneRenderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

namespace rv::view {

namespace {

// Qt's own warnings on a frame buffer it cannot make are dropped while one is
// made: the failure is reported by error(), once and in the program's words.
QtMessageHandler QtHandler = nullptr;

void DropFramebufferWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Every message is passed on to the handler installed before, if there is one, except those
    // that start with "QOpenGLFramebufferObject".
    if (!text.startsWith("QOpenGLFramebufferObject") && QtHandler)
        QtHandler(type, context, text);
}

} // namespace

struct OffscreenRender::State {
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    SceneRenderer renderer;
    int width = 0, height = 0;
    QString error;
};

OffscreenRender::OffscreenRender(int width, int height) : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.width = width;
    s.height = height;
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    s.context.setFormat(format);
    s.surface.setFormat(format);
    s.surface.create();
    if (!s.context.create() || !s.context.makeCurrent(&s.surface)) {
        s.error = "no OpenGL context could be made";
        return;
    }
    // A context can be created with a lower version than the one asked for. A 2.1 context, for
    // example, gives "OpenGL 3.3 is needed, 2.1 was found".
    if (s.context.format().version() < qMakePair(3, 3)) {
        s.error = QString("OpenGL 3.3 is needed, %1.%2 was found")
                      .arg(s.context.format().majorVersion())
                      .arg(s.context.format().minorVersion());
        return;
    }
    QOpenGLFramebufferObjectFormat fboFormat;
    fboFormat.setAttachment(QOpenGLFramebufferObject::Depth);
    // The filter is installed only while the frame buffer is made, and the previous handler is put
    // back right after.
    QtHandler = qInstallMessageHandler(DropFramebufferWarnings);
    s.fbo = std::make_unique<QOpenGLFramebufferObject>(width, height, fboFormat);
    qInstallMessageHandler(QtHandler);
    if (!s.fbo->isValid()) {
        s.error = QString("no %1x%2 frame buffer could be made").arg(width).arg(height);
        s.fbo.reset();
        return;
    }
    // The context made current by the check above is still current, so the renderer builds its
    // shaders in it.
    if (!s.renderer.initialize()) {
        s.error = "the shaders do not build: " + s.renderer.error();
        s.fbo.reset();
    }
}

OffscreenRender::~OffscreenRender()
{
    // GL objects go while their context is current.
    if (state_->context.isValid())
        state_->context.makeCurrent(&state_->surface);
    state_->fbo.reset();
}

bool OffscreenRender::ready() const { return state_->fbo != nullptr; }
QString OffscreenRender::error() const { return state_->error; }

void OffscreenRender::setDrawList(const rv::view::DrawList& list)
{
    state_->context.makeCurrent(&state_->surface);
    state_->renderer.setDrawList(list);
}

void OffscreenRender::paint(const Camera& camera, bool lightBackground, Quality quality)
{
    State& s = *state_;
    s.context.makeCurrent(&s.surface);
    s.fbo->bind();
    s.renderer.paint(camera, s.width, s.height, lightBackground, quality);
    // glFinish blocks until the GPU has finished drawing, so timing a call to paint includes the
    // whole draw.
    s.context.functions()->glFinish();
}

QImage OffscreenRender::draw(const Camera& camera, bool lightBackground)
{
    paint(camera, lightBackground, Quality::Full);
    // paint leaves the frame buffer bound; it is released only after the image has been read.
    QImage image = state_->fbo->toImage();
    state_->fbo->release();
    return image;
}

} // namespace rv::view
