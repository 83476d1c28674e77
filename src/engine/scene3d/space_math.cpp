#include "engine/scene3d/space_math.h"

namespace Engine {

namespace {
constexpr float DegreesToRadians = 0.017453292519943295f;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 unit = Space::Normalized(axis);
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

std::optional<float> RaycastPlane(const Ray& ray, Vector3 normal, Vector3 point) {
  const float denominator = Space::Dot(normal, ray.direction);
  if (std::fabs(denominator) < Space::ApproximateZero) return std::nullopt;
  const float distance = Space::Dot(point - ray.origin, normal) / denominator;
  if (!(distance > 0)) return std::nullopt;
  return distance;
}

}  // namespace Engine
