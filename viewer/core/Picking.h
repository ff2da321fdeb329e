#pragma once
// Which atom lies under the pointer: a ray from the camera through the pixel,
// tested against every drawn sphere; the nearest hit wins, so an atom hidden
// behind another is never picked. One pass over the 20-byte spheres, a few
// milliseconds at a million atoms.
#include "viewer/core/Camera.h"
#include "viewer/core/DrawList.h"

#include <cstdint>
#include <span>

namespace rv::view {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // of unit length
};

// The ray through pixel (px, py) (from the top left corner, pixel centres at
// .5) of a width x height view drawn with this camera.
Ray PickRay(const Camera& camera, double px, double py, int width, int height);

// Index of the nearest sphere the ray enters in front of its origin, or -1.
// Spheres of no positive radius (hidden atoms) are never hit.
std::int64_t PickSphere(const Ray& ray, std::span<const Sphere> spheres);

} // namespace rv::view
