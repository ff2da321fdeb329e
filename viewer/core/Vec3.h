/*
 * A plain 3-vector of doubles offering sum, difference, scaling, exact component-wise equality,
 * dot and cross products, length and normalisation.
 */
#pragma once
// Small 3-vector maths for the viewer's geometry and camera.
#include <cmath>

namespace rv::view {

struct Vec3 {
    double x = 0, y = 0, z = 0;

    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
};

inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
// fmin and fmax return the other argument when one is NaN.
inline Vec3 Min(Vec3 a, Vec3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
inline Vec3 Max(Vec3 a, Vec3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
// A zero vector is returned unchanged instead of being divided by zero.
inline Vec3 Normalized(Vec3 a) { const double l = Length(a); return l > 0 ? a * (1 / l) : a; }

} // namespace rv::view
