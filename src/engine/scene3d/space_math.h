#pragma once

// Arithmetic of scene space: vectors, rotations and rays. Scene space is left-handed with y up,
// as the camera looks along +z; angles are in degrees where the API takes them.

#include <array>
#include <cmath>
#include <optional>

#include "engine/core/vector3.h"

namespace Engine {

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float f) { return {a.x * f, a.y * f, a.z * f}; }
constexpr Vector3 operator*(float f, Vector3 a) { return a * f; }
constexpr Vector3 operator/(Vector3 a, float f) { return {a.x / f, a.y / f, a.z / f}; }
constexpr Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
constexpr Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }

namespace Space {

// Below this a denominator counts as zero: a ray parallel to a plane, a degenerate direction.
inline constexpr float ApproximateZero = 1e-6f;

constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Length(Vector3 a) { return std::sqrt(Dot(a, a)); }
// Unit length, or zero for a vector of length `minimum` or less.
inline Vector3 Normalized(Vector3 a, float minimum = 0.00001f) {
  const float length = Length(a);
  return length > minimum ? a / length : Vector3{};
}
inline bool IsFinite(Vector3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

}  // namespace Space

// A rotation as a unit quaternion.
struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  static constexpr Quaternion Identity() { return {}; }
  // Turns by `degrees` about `axis` (normalised here).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Rotates about z, then x, then y (roll, pitch, yaw): Euler(30, 45, 0) pitches 30° down and
  // turns 45° about the vertical.
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);

  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
  constexpr Quaternion operator*(Quaternion b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  Vector3 Rotate(Vector3 v) const;
  Vector3 Right() const { return Rotate({1, 0, 0}); }
  Vector3 Up() const { return Rotate({0, 1, 0}); }
  Vector3 Forward() const { return Rotate({0, 0, 1}); }
  constexpr bool operator==(const Quaternion&) const = default;
};

// An axis-aligned box in scene space: its centre and its half size per axis.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  // Grows the box just enough to hold the point.
  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& other);
};

// A plane whose normal points to the side it keeps: a point is on the kept side when
// Dot(normal, point) + distance >= 0.
struct Plane {
  Vector3 normal;
  float distance = 0;

  float DistanceTo(Vector3 point) const { return Space::Dot(normal, point) + distance; }
};

// Whether any part of the box lies on the kept side of all six planes (a view's frustum).
bool TestPlanesBox(const std::array<Plane, 6>& planes, const Bounds& box);

// A placement in scene space as an affine map: where the three unit axes go (columns 0 to 2)
// and where the origin goes (column 3).
struct AffineMatrix {
  std::array<Vector3, 4> columns{Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}, Vector3{}};

  Vector3 MultiplyPoint(Vector3 point) const {
    return columns[0] * point.x + columns[1] * point.y + columns[2] * point.z + columns[3];
  }
  Vector3 MultiplyVector(Vector3 vector) const {
    return columns[0] * vector.x + columns[1] * vector.y + columns[2] * vector.z;
  }
  // Every column within `squaredTolerance` (squared length of the difference) of the other's.
  bool ApproximatelyEquals(const AffineMatrix& other, float squaredTolerance = 1e-10f) const;
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 At(float distance) const { return origin + direction * distance; }
};

// Distance along the ray to the plane through `point` with that normal, or none when the ray is
// parallel to it (within ApproximateZero) or the plane lies behind the origin (distance not
// above 0).
std::optional<float> RaycastPlane(const Ray& ray, Vector3 normal, Vector3 point);

}  // namespace Engine
