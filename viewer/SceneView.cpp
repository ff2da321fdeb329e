#include "viewer/SceneView.h"

#include "viewer/core/Picking.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace rv::view {

SceneView::SceneView(QWidget* parent) : QOpenGLWidget(parent)
{
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setSamples(4);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
}

SceneView::~SceneView()
{
    // The renderer's GL objects go while the context is current.
    makeCurrent();
    renderer_.reset();
    doneCurrent();
}

void SceneView::setDrawList(rv::view::DrawList list)
{
    spheres_ = list.spheres;
    pending_ = std::move(list);
    hasPending_ = true;
    update();
}

void SceneView::setLightBackground(bool on)
{
    lightBackground_ = on;
    update();
}

void SceneView::initializeGL()
{
    auto renderer = std::make_unique<SceneRenderer>();
    if (renderer->initialize())
        renderer_ = std::move(renderer);
    else
        emit glFailed(renderer->error());
}

void SceneView::paintGL()
{
    if (!renderer_)
        return;
    if (hasPending_) {
        renderer_->setDrawList(pending_);
        pending_ = {};
        hasPending_ = false;
    }
    const qreal ratio = devicePixelRatioF();
    renderer_->paint(camera_, int(width() * ratio), int(height() * ratio), lightBackground_);
}

std::int64_t SceneView::atomAt(QPointF pos) const
{
    return rv::view::PickSphere(rv::view::PickRay(camera_, pos.x(), pos.y(), width(), height()), spheres_);
}

void SceneView::mousePressEvent(QMouseEvent* event)
{
    lastPos_ = pressPos_ = event->position().toPoint();
}

void SceneView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool still = (event->position().toPoint() - pressPos_).manhattanLength() < 4;
    if (event->button() == Qt::LeftButton && still && !(event->modifiers() & Qt::ShiftModifier))
        emit clicked(event->position(), event->modifiers() & Qt::ControlModifier);
}

void SceneView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPoint d = pos - lastPos_;
    lastPos_ = pos;
    const bool pan = (event->buttons() & Qt::MiddleButton) ||
                     ((event->buttons() & Qt::LeftButton) && (event->modifiers() & Qt::ShiftModifier));
    if (pan)
        camera_.pan(d.x(), d.y(), height());
    else if (event->buttons() & Qt::LeftButton)
        camera_.orbit(d.x(), d.y());
    else
        return;
    update();
}

void SceneView::wheelEvent(QWheelEvent* event)
{
    camera_.zoom(event->angleDelta().y() / 120.0);
    update();
}

} // namespace rv::view
