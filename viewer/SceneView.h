#pragma once
// The window's drawing area: hands the mouse to the camera and draws the
// current DrawList with SceneRenderer.
#include "viewer/SceneRenderer.h"
#include "viewer/core/Camera.h"

#include <QOpenGLWidget>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <vector>

namespace rv::view {

class SceneView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit SceneView(QWidget* parent = nullptr);
    ~SceneView() override;

    Camera& camera() { return camera_; }
    void setDrawList(DrawList list);
    void setLightBackground(bool on);
    // Repaints after the camera changed.
    void cameraChanged() { update(); }
    // The atom (from 0) drawn at a point of the widget, or -1.
    std::int64_t atomAt(QPointF pos) const;

signals:
    void glFailed(const QString& reason);
    // A left click that did not drag; extend when Ctrl was held.
    void clicked(QPointF pos, bool extend);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::unique_ptr<SceneRenderer> renderer_;  // made once the context exists
    Camera camera_;
    DrawList pending_;
    std::vector<Sphere> spheres_;  // as drawn, for picking
    bool hasPending_ = false;
    bool lightBackground_ = false;
    QPoint lastPos_;
    QPoint pressPos_;
};

} // namespace rv::view
