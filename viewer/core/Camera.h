#pragma once
// The viewer's camera: an orbit round a target point, kept as an orthonormal
// frame (right, up, back) so orbiting never locks at a pole. Gives the view
// and projection matrices (column-major, as OpenGL takes them).
#include "viewer/core/SceneGeometry.h"
#include "viewer/core/Vec3.h"

#include <array>

namespace rv::view {

using Mat4 = std::array<float, 16>;

enum class ViewAxis { X, Y, Z, Iso };

class Camera {
public:
    // Frames the region: target at its centre, the whole box in sight.
    void fit(const Region& region);
    // Looks along an axis, keeping target and distance: along x from +x and
    // along y from -y (z up, the other axis to the right), along z from +z
    // (y up), iso from (1, -1, 1) with z up.
    void viewAlong(ViewAxis axis);

    // Drags in pixels: orbit turns the frame round the target, pan moves the
    // target in the view plane so the scene follows the pointer.
    void orbit(double dx, double dy);
    void pan(double dx, double dy, int viewportWidth, int viewportHeight);
    // Wheel steps: positive comes closer.
    void zoom(double steps);

    void setOrthographic(bool on) { orthographic_ = on; }
    bool orthographic() const { return orthographic_; }

    Vec3 target() const { return target_; }
    double distance() const { return distance_; }
    Vec3 right() const { return right_; }
    Vec3 up() const { return up_; }
    Vec3 back() const { return back_; }
    Vec3 eye() const { return target_ + back_ * distance_; }

    Mat4 view() const;
    // The field of view is 30 degrees across the narrower side of the view
    // (aspect = width / height), so what was fitted stays in sight however
    // the view is shaped.
    Mat4 projection(double aspect) const;
    // Half the height of the view at the target's depth, in length units.
    double halfHeight(double aspect) const;

private:
    Vec3 target_;
    Vec3 right_{1, 0, 0}, up_{0, 1, 0}, back_{0, 0, 1};
    double distance_ = 10;
    double radius_ = 1;  // of the fitted region, for the depth range
    bool orthographic_ = false;
};

// Applies a column-major matrix to a point (w = 1), dividing by w.
Vec3 Transform(const Mat4& m, Vec3 p);
Mat4 Multiply(const Mat4& a, const Mat4& b);

} // namespace rv::view
