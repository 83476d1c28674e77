#pragma once

namespace Engine {

// A point or direction in scene space, single precision (the vertical axis is y).
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  friend bool operator==(const Vector3&, const Vector3&) = default;
};

}  // namespace Engine
