/*
 * Builds and applies rotations, grows and culls boxes, and intersects rays with planes. Rotations
 * are made from an axis and an angle and chained by multiplication, where the right factor acts
 * first. The functions keep no state between calls, and the comparisons in the matrix and ray
 * tests are written so that NaN counts as failure.
 */
#include "engine/scene3d/space_math.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr float DegreesToRadians = 0.017453292519943295f;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 unit = Space::Normalized(axis);
  // A quaternion holds the half angle: 90° about y gives about {0, 0.707, 0, 0.707}.
  const float half = degrees * DegreesToRadians * 0.5f;
  const float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  return AngleAxis(yDegrees, {0, 1, 0}) * AngleAxis(xDegrees, {1, 0, 0}) * AngleAxis(zDegrees, {0, 0, 1});
}

Vector3 Quaternion::Rotate(Vector3 v) const {
  // v' = v + 2w(q × v) + 2 q × (q × v), with q the vector part.
  const Vector3 q{x, y, z};
  const Vector3 t = Space::Cross(q, v) * 2.0f;
  return v + t * w + Space::Cross(q, t);
}

void Bounds::Encapsulate(Vector3 point) {
  // Both corners are read before center and extents change, as each depends on the two. On one
  // axis, centre 0 and extent 1 with a point at 3 give corners -1 and 3, so centre 1 and extent 2.
  const Vector3 low = Min();
  const Vector3 high = Max();
  const Vector3 min{std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
  const Vector3 max{std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
  center = (min + max) * 0.5f;
  extents = (max - min) * 0.5f;
}

void Bounds::Encapsulate(const Bounds& other) {
  // Two opposite corners are enough, because the box is aligned to the axes.
  Encapsulate(other.Min());
  Encapsulate(other.Max());
}

bool TestPlanesBox(const std::array<Plane, 6>& planes, const Bounds& box) {
  for (const Plane& plane : planes) {
    // The box's corner farthest along the normal decides whether anything of it is kept.
    const Vector3 n = plane.normal;
    const float reach =
        std::fabs(n.x) * box.extents.x + std::fabs(n.y) * box.extents.y + std::fabs(n.z) * box.extents.z;
    // Touching the plane counts as kept. Each plane is tested alone, so a box near a frustum's
    // edge can pass all six while lying outside: true means "not ruled out".
    if (plane.DistanceTo(box.center) + reach < 0) return false;
  }
  return true;
}

bool AffineMatrix::ApproximatelyEquals(const AffineMatrix& other, float squaredTolerance) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    const Vector3 d = columns[i] - other.columns[i];
    // The negated test makes a NaN difference count as unequal. It is strict, so a tolerance of 0
    // rejects even identical matrices.
    if (!(Space::Dot(d, d) < squaredTolerance)) return false;
  }
  return true;
}

std::optional<float> RaycastPlane(const Ray& ray, Vector3 normal, Vector3 point) {
  const float denominator = Space::Dot(normal, ray.direction);
  if (std::fabs(denominator) < Space::ApproximateZero) return std::nullopt;
  // From a height of 10 looking straight down on a floor at 0 with its normal up, this is -10 / -1
  // = 10.
  const float distance = Space::Dot(point - ray.origin, normal) / denominator;
  if (!(distance > 0)) return std::nullopt;
  return distance;
}

}  // namespace Engine
