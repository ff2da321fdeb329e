#pragma once
// The window's drawing area: hands the mouse to the camera and draws the
// current DrawList with SceneRenderer. While the view moves (a drag, the
// wheel, a view key, play) it draws the lighter moving picture; once the view
// has rested for a moment, the full one.
#include "viewer/SceneRenderer.h"
#include "viewer/core/Camera.h"

#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>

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
    // The picked atoms (from 0; -1 for none), marked with a halo in the
    // scene shown.
    void setPicked(std::int64_t first, std::int64_t second);
    void setLightBackground(bool on);
    // Draws the moving picture now and the full one once the view rests.
    void moved();
    // Repaints after the camera changed.
    void cameraChanged() { moved(); }
    // The atom (from 0) drawn at a point of the widget, or -1.
    std::int64_t atomAt(QPointF pos) const;

signals:
    void glFailed(const QString& reason);
    // A left click that did not drag; extend when Ctrl was held.
    void clicked(QPointF pos, bool extend);
    // After each picture, with the quality it was drawn in.
    void drawn(Quality quality);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void updateMarks();

    std::unique_ptr<SceneRenderer> renderer_;  // made once the context exists
    Camera camera_;
    DrawList pending_;
    std::vector<Sphere> spheres_;  // as drawn, for picking and the halos
    std::vector<Sphere> marks_;
    std::int64_t picked_[2] = {-1, -1};
    bool hasPending_ = false;
    bool marksPending_ = false;
    bool lightBackground_ = false;
    bool moving_ = false;
    QTimer rest_;
    QPoint lastPos_;
    QPoint pressPos_;
};

} // namespace rv::view
