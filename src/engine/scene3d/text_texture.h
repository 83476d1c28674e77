#pragma once

#include <string>
#include <string_view>

#include "engine/math/math_types.h"
#include "engine/ui/pixel_texture.h"

namespace Engine {

class Font;

// A text drawn once into a picture of its own, for a scene to show on a quad: its lines
// centred, in the colour given, on a transparent ground with a margin of two pixels.
class TextTexture {
 public:
  static UI::PixelTexture Draw(Font& font, std::string_view text, int pixelSize, Color color, std::string name);
};

}  // namespace Engine
