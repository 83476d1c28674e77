#pragma once

// Small value types shared by the UI and the renderer: 2D vectors, axis-aligned rectangles
// and RGBA colours, all in single precision.

namespace Engine {

struct Vector2 {
  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}

  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }

  // Component by axis: 0 is x, 1 is y; lets layout code treat both axes alike.
  constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
  constexpr float& operator[](int axis) { return axis == 0 ? x : y; }

  constexpr Vector2 operator+(Vector2 other) const { return {x + other.x, y + other.y}; }
  constexpr Vector2 operator-(Vector2 other) const { return {x - other.x, y - other.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float factor) const { return {x * factor, y * factor}; }
  constexpr Vector2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
  constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
  constexpr Vector2& operator-=(Vector2 other) { return *this = *this - other; }
  constexpr bool operator==(const Vector2&) const = default;

  // Component-wise product.
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Unclamped linear interpolation: a at t = 0, b at t = 1.
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

constexpr Vector2 operator*(float factor, Vector2 v) { return v * factor; }

// An axis-aligned rectangle: its lower-left corner (x, y) and its size. The UI's y axis points up.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
  constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Position() const { return {x, y}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }

  // The overlap of two rects. Rects that do not meet give a zero-size rect at the overlap's
  // lower corner, never a negative size, so a clip stack only ever narrows.
  constexpr Rect Intersection(const Rect& other) const {
    // std::max / std::min without <algorithm>, same comparisons.
    const float xMin = XMin() < other.XMin() ? other.XMin() : XMin();
    const float yMin = YMin() < other.YMin() ? other.YMin() : YMin();
    const float xMaxBoth = other.XMax() < XMax() ? other.XMax() : XMax();
    const float yMaxBoth = other.YMax() < YMax() ? other.YMax() : YMax();
    const float xMax = xMin < xMaxBoth ? xMaxBoth : xMin;
    const float yMax = yMin < yMaxBoth ? yMaxBoth : yMin;
    return MinMaxRect(xMin, yMin, xMax, yMax);
  }

  // Edges included, as pointer hit tests expect at the border of two neighbours' shared edge.
  constexpr bool Contains(Vector2 point) const {
    return point.x >= XMin() && point.x <= XMax() && point.y >= YMin() && point.y <= YMax();
  }
  constexpr bool operator==(const Rect&) const = default;
};

// A colour with red, green, blue and alpha in 0..1 (values above 1 are kept: tints multiply).
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // Component-wise product, as a tint applies to a colour.
  constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
  constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
  constexpr bool operator==(const Color&) const = default;

  // Interpolation with t clamped to 0..1, as colour fades need.
  static constexpr Color Lerp(Color from, Color to, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }
};

}  // namespace Engine
