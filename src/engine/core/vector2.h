#pragma once

namespace Engine {

// A point in a plane, single precision.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  friend bool operator==(const Vector2&, const Vector2&) = default;
};

}  // namespace Engine
