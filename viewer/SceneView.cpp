/*
 * Puts the scene on an OpenGL widget. setDrawList and setPicked only store what is to be drawn and
 * flag it, and paintGL hands the stored data to the renderer while the GL context is current.
 * Drags and the wheel change the camera and then call moved(), which paints at Moving quality and
 * restarts a single-shot timer; when it fires, one more frame is asked for at Full quality. The
 * spheres of the last draw list are kept for picking and for building the halos of the two picked
 * atoms.
 */
#include "viewer/SceneView.h"

#include "viewer/core/Picking.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace rv::view {

namespace {

// How long the view stays still before the full picture is drawn.
constexpr int RestMilliseconds = 250;

} // namespace

SceneView::SceneView(QWidget* parent) : QOpenGLWidget(parent)
{
    // An OpenGL 3.3 core context is asked for here, before the widget is shown, because Qt creates
    // the context from this format.
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
    rest_.setSingleShot(true);
    rest_.setInterval(RestMilliseconds);
    // Fires only after RestMilliseconds without another moved() call, since each call restarts the
    // timer; the repaint then draws at Full quality.
    connect(&rest_, &QTimer::timeout, this, [this] {
        moving_ = false;
        update();
    });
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
    // Copied before the list is moved into pending_, because paintGL empties pending_ while
    // picking and the halos still need the spheres.
    spheres_ = list.spheres;
    pending_ = std::move(list);
    hasPending_ = true;
    // Halos are rebuilt against the new spheres, so a picked index that no longer fits the list
    // loses its halo.
    updateMarks();
    update();
}

void SceneView::setPicked(std::int64_t first, std::int64_t second)
{
    picked_[0] = first;
    picked_[1] = second;
    updateMarks();
    update();
}

void SceneView::updateMarks()
{
    marks_.clear();
    for (int i = 0; i < 2; ++i) {
        const std::int64_t atom = picked_[i];
        // Skips -1, indices past the end, and spheres whose radius is not above zero, NaN
        // included; with 10 spheres and picks {3, -1}, only one mark is made.
        if (atom < 0 || atom >= std::ssize(spheres_) || !(spheres_[std::size_t(atom)].radius > 0))
            continue;
        Sphere mark = spheres_[std::size_t(atom)];
        mark.colour = i == 0 ? FirstPickColour : SecondPickColour;
        mark.image = 0;
        marks_.push_back(mark);
    }
    // The renderer gets the marks only on the next paintGL.
    marksPending_ = true;
}

void SceneView::setLightBackground(bool on)
{
    lightBackground_ = on;
    update();
}

void SceneView::moved()
{
    moving_ = true;
    rest_.start();
    update();
}

void SceneView::initializeGL()
{
    auto renderer = std::make_unique<SceneRenderer>();
    // The renderer is kept only if it initialises; otherwise renderer_ stays empty, paintGL draws
    // nothing and glFailed carries the reason.
    if (renderer->initialize())
        renderer_ = std::move(renderer);
    else
        emit glFailed(renderer->error());
}

void SceneView::paintGL()
{
    if (!renderer_)
        return;
    // Each new list goes to the renderer once, and is then cleared so its copy is not kept.
    if (hasPending_) {
        renderer_->setDrawList(pending_);
        pending_ = {};
        hasPending_ = false;
    }
    if (marksPending_) {
        renderer_->setMarked(marks_);
        marksPending_ = false;
    }
    // The renderer gets device pixels: a 800 by 600 widget at ratio 1.5 is drawn at 1200 by 900.
    const qreal ratio = devicePixelRatioF();
    const Quality quality = moving_ ? Quality::Moving : Quality::Full;
    renderer_->paint(camera_, int(width() * ratio), int(height() * ratio), lightBackground_, quality);
    emit drawn(quality);
}

std::int64_t SceneView::atomAt(QPointF pos) const
{
    // Picking works in widget units, so pos and the size here are not scaled by the pixel ratio.
    return rv::view::PickSphere(rv::view::PickRay(camera_, pos.x(), pos.y(), width(), height()), spheres_);
}

void SceneView::mousePressEvent(QMouseEvent* event)
{
    // Both start at the press point: pressPos_ tells a click from a drag, and lastPos_ makes the
    // first move's delta count from the press.
    lastPos_ = pressPos_ = event->position().toPoint();
}

void SceneView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release under 4 pixels of Manhattan distance from the press is a click: a move of (2, 1)
    // counts, (3, 1) does not. Shift + left is a pan, so it never clicks.
    const bool still = (event->position().toPoint() - pressPos_).manhattanLength() < 4;
    if (event->button() == Qt::LeftButton && still && !(event->modifiers() & Qt::ShiftModifier))
        emit clicked(event->position(), event->modifiers() & Qt::ControlModifier);
}

void SceneView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPoint d = pos - lastPos_;
    lastPos_ = pos;
    // The middle button, or Shift + left, pans; the left button alone orbits; any other motion
    // returns without a repaint.
    const bool pan = (event->buttons() & Qt::MiddleButton) ||
                     ((event->buttons() & Qt::LeftButton) && (event->modifiers() & Qt::ShiftModifier));
    if (pan)
        camera_.pan(d.x(), d.y(), width(), height());
    else if (event->buttons() & Qt::LeftButton)
        camera_.orbit(d.x(), d.y());
    else
        return;
    moved();
}

void SceneView::wheelEvent(QWheelEvent* event)
{
    // One wheel notch gives 120 in angleDelta, so it zooms by 1.0; finer wheels and touchpads give
    // fractions of a step.
    camera_.zoom(event->angleDelta().y() / 120.0);
    moved();
}

} // namespace rv::view
