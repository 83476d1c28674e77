#pragma once

#include <cstdint>

namespace Engine {

// An 8-bit RGBA colour.
struct Color {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
};

// Something the game draws a frame into: the play window or an off-screen surface.
class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Fills the whole target with one colour.
  virtual void Clear(Color color) = 0;
};

}  // namespace Engine
