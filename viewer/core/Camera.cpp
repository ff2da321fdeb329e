/*
 * Implements the orbit camera. fit and viewAlong set where it looks, and orbit, pan and zoom
 * change that from pointer drags and wheel steps. view and projection turn the frame, target and
 * distance into column-major matrices. The radius that fit stores sets the near and far planes
 * that projection uses.
 */
#include "viewer/core/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rv::view {
namespace {

constexpr double FieldOfView = 30 * std::numbers::pi / 180;  // vertical
constexpr double RadiansPerPixel = 0.01;
constexpr double ZoomPerStep = 0.9;

// Rotates v about a unit axis by angle radians (Rodrigues' formula).
Vec3 Rotated(Vec3 v, Vec3 axis, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1 - c));
}

} // namespace

void Camera::fit(const Region& region)
{
    target_ = region.centre();
    // Half the diagonal bounds the box. The floor keeps an empty or flat region from giving a zero
    // distance.
    radius_ = std::max(Length(region.size()) * 0.5, 1e-3);
    // This is the distance at which a sphere of that radius just fills the 30-degree view, plus a
    // 2% margin: radius 10 gives 10 / sin 15° × 1.02 ≈ 39.4.
    distance_ = radius_ / std::sin(FieldOfView / 2) * 1.02;
}

void Camera::viewAlong(ViewAxis axis)
{
    switch (axis) {
    case ViewAxis::X: back_ = {1, 0, 0}; up_ = {0, 0, 1}; break;
    case ViewAxis::Y: back_ = {0, -1, 0}; up_ = {0, 0, 1}; break;
    case ViewAxis::Z: back_ = {0, 0, 1}; up_ = {0, 1, 0}; break;
    case ViewAxis::Iso:
        back_ = Normalized({1, -1, 1});
        // Up is world z with its component along back removed, so it stays perpendicular to the
        // tilted view direction.
        up_ = Normalized(Vec3{0, 0, 1} - back_ * Dot(Vec3{0, 0, 1}, back_));
        break;
    }
    // Right completes the frame as up × back: for X, (0,0,1) × (1,0,0) = (0,1,0).
    right_ = Cross(up_, back_);
}

void Camera::orbit(double dx, double dy)
{
    // Dragging right turns the scene to the right: the camera goes left.
    const double yaw = -dx * RadiansPerPixel, pitch = -dy * RadiansPerPixel;
    // Yaw turns right and back about up, then pitch turns up and back about the new right. The
    // frame therefore never depends on a fixed world up.
    right_ = Rotated(right_, up_, yaw);
    back_ = Rotated(back_, up_, yaw);
    up_ = Rotated(up_, right_, pitch);
    back_ = Rotated(back_, right_, pitch);
    // Keep the frame orthonormal against rounding.
    back_ = Normalized(back_);
    right_ = Normalized(Cross(up_, back_));
    up_ = Cross(back_, right_);
}

void Camera::pan(double dx, double dy, int viewportWidth, int viewportHeight)
{
    const int height = std::max(viewportHeight, 1);
    // World units per pixel are the visible height at the target's depth divided by the pixel
    // height, so a point at that depth tracks the pointer. Sizes are clamped to 1 so a zero-sized
    // viewport cannot divide by zero.
    const double perPixel = 2 * halfHeight(double(std::max(viewportWidth, 1)) / height) / height;
    // Screen y grows downwards, hence the opposite signs for dx and dy.
    target_ = target_ - right_ * (dx * perPixel) + up_ * (dy * perPixel);
}

void Camera::zoom(double steps)
{
    // Each step scales the distance by 0.9, so two steps take 10 to 8.1. Negative steps move the
    // camera away.
    distance_ *= std::pow(ZoomPerStep, steps);
}

double Camera::halfHeight(double aspect) const
{
    // Dividing by an aspect below 1 (a tall view) enlarges the height, so the width keeps the
    // 30-degree span.
    return distance_ * std::tan(FieldOfView / 2) / std::min(aspect, 1.0);
}

Mat4 Camera::view() const
{
    const Vec3 e = eye();
    return {float(right_.x), float(up_.x), float(back_.x), 0,
            float(right_.y), float(up_.y), float(back_.y), 0,
            float(right_.z), float(up_.z), float(back_.z), 0,
            float(-Dot(right_, e)), float(-Dot(up_, e)), float(-Dot(back_, e)), 1};
}

Mat4 Camera::projection(double aspect) const
{
    // The depth range covers the fitted sphere plus 1% of the distance. The near plane is floored
    // at far × 1e-4 so it stays positive when the eye is inside the sphere.
    const double depth = 2 * radius_ + distance_ * 0.01;
    const double farPlane = distance_ + depth;
    const double nearPlane = std::max(distance_ - depth, farPlane * 1e-4);
    if (orthographic_) {
        const double h = halfHeight(aspect), w = h * aspect;
        return {float(1 / w), 0, 0, 0,
                0, float(1 / h), 0, 0,
                0, 0, float(-2 / (farPlane - nearPlane)), 0,
                0, 0, float(-(farPlane + nearPlane) / (farPlane - nearPlane)), 1};
    }
    // This follows the same narrower-side rule as halfHeight: in a tall view the vertical scale
    // shrinks by the aspect.
    const double f = 1 / std::tan(FieldOfView / 2) * std::min(aspect, 1.0);
    return {float(f / aspect), 0, 0, 0,
            0, float(f), 0, 0,
            0, 0, float((farPlane + nearPlane) / (nearPlane - farPlane)), -1,
            0, 0, float(2 * farPlane * nearPlane / (nearPlane - farPlane)), 0};
}

Vec3 Transform(const Mat4& m, Vec3 p)
{
    const double x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const double y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const double z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const double w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // The w divide gives normalised device coordinates under a projection. It leaves points
    // unchanged under matrices whose w stays 1.
    return {x / w, y / w, z / w};
}

Mat4 Multiply(const Mat4& a, const Mat4& b)
{
    Mat4 r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r[c * 4 + row] += a[k * 4 + row] * b[c * 4 + k];
    return r;
}

} // namespace rv::view
