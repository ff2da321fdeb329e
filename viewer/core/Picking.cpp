#include "viewer/core/Picking.h"

#include <algorithm>
#include <limits>

namespace rv::view {

Ray PickRay(const Camera& camera, double px, double py, int width, int height)
{
    const double w = std::max(width, 1), h = std::max(height, 1);
    const double ndcX = 2 * px / w - 1;
    const double ndcY = 1 - 2 * py / h;
    const double halfHeight = camera.halfHeight(w / h);
    // The pixel's point on the plane through the target, facing the camera.
    const Vec3 onPlane = camera.target() + camera.right() * (ndcX * halfHeight * w / h) + camera.up() * (ndcY * halfHeight);
    if (camera.orthographic())
        return {onPlane + camera.back() * camera.distance(), camera.back() * -1.0};
    return {camera.eye(), Normalized(onPlane - camera.eye())};
}

std::int64_t PickSphere(const Ray& ray, std::span<const Sphere> spheres)
{
    std::int64_t best = -1;
    double nearest = std::numeric_limits<double>::infinity();
    const auto n = static_cast<std::int64_t>(spheres.size());
    for (std::int64_t i = 0; i < n; ++i) {
        const Sphere& s = spheres[static_cast<std::size_t>(i)];
        if (!(s.radius > 0))
            continue;
        const Vec3 toCentre = Vec3{s.x, s.y, s.z} - ray.origin;
        const double along = Dot(toCentre, ray.direction);
        const double r2 = double(s.radius) * s.radius;
        const double miss2 = Dot(toCentre, toCentre) - along * along;  // squared distance of the centre from the ray
        if (miss2 > r2)
            continue;
        const double half = std::sqrt(r2 - miss2);
        // The entry point, or the exit when the origin is inside the sphere.
        const double t = along - half >= 0 ? along - half : along + half;
        if (t >= 0 && t < nearest) {
            nearest = t;
            best = i;
        }
    }
    return best;
}

} // namespace rv::view
