#pragma once

#include <cstdint>

namespace Engine {

// An 8-bit RGBA colour, as pixels are stored (straight alpha).
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
  constexpr bool operator==(const Color32&) const = default;
};

class Renderer;

// Something the game draws a frame into: the play window or an off-screen surface.
class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Fills the whole target with one colour.
  virtual void Clear(Color32 color) = 0;
  // The drawing interface of this target.
  virtual Renderer& GetRenderer() = 0;
};

}  // namespace Engine
