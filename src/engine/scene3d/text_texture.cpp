/*
 * Rasterises a string into an RGBA picture just large enough for it. The text is laid out twice:
 * once in a generous square to learn its size, then in a rectangle of the final size, so that the
 * centred glyphs get positions within the picture. Each glyph's bitmap then supplies coverage
 * only, while the colour comes from the caller.
 */
#include "engine/scene3d/text_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"

namespace Engine {
namespace {

constexpr int Margin = 2;

}  // namespace

UI::PixelTexture TextTexture::Draw(Font& font, std::string_view text, int pixelSize, Color color, std::string name) {
  TextSettings settings;
  settings.fontSize = pixelSize;
  settings.alignment = UI::TextAnchor::MiddleCenter;
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  settings.richText = false;
  const TextLayout layout(font);
  const float measure = static_cast<float>(pixelSize) * 64;
  const TextLayoutResult measured = layout.Layout(text, settings, Rect(0, 0, measure, measure));
  // Rounded up before the margin is added on both sides: a measured width of 30.2 gives 31 + 4 =
  // 35 pixels.
  const int width = std::max(1, static_cast<int>(std::ceil(measured.width)) + 2 * Margin);
  const int height = std::max(1, static_cast<int>(std::ceil(measured.height)) + 2 * Margin);
  const TextLayoutResult placed =
      layout.Layout(text, settings, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));

  UI::PixelTexture picture;
  picture.name = std::move(name);
  picture.width = width;
  picture.height = height;
  picture.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  for (const PositionedGlyph& glyph : placed.glyphs) {
    const GlyphBitmap bitmap = font.RenderGlyph(glyph.codePoint, glyph.pixelSize, glyph.style);
    // Layout y runs up from the rectangle's bottom; the picture's rows run down from its top.
    const int left = static_cast<int>(std::lround(glyph.origin.x + bitmap.left));
    // bitmap.top counts upwards from the glyph's origin to the bitmap's first row. With height 24,
    // origin.y 8 and top 12, that row lands on picture row 4.
    const int top = static_cast<int>(std::lround(static_cast<float>(height) - glyph.origin.y - bitmap.top));
    for (int row = 0; row < bitmap.height; ++row) {
      const int y = top + row;
      // A glyph may reach past the measured size; without the two range checks the write would
      // leave the buffer.
      if (y < 0 || y >= height) continue;
      for (int column = 0; column < bitmap.width; ++column) {
        const int x = left + column;
        if (x < 0 || x >= width) continue;
        const uint8_t coverage = bitmap.rgba[(static_cast<size_t>(row) * bitmap.width + column) * 4 + 3];
        uint8_t* out = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
        const auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        // The colour is written at full strength and not multiplied by coverage, so soft edges
        // differ only in alpha.
        out[0] = channel(color.r);
        out[1] = channel(color.g);
        out[2] = channel(color.b);
        // Bitmaps of neighbouring glyphs can overlap, and the larger alpha wins so that a later
        // glyph's empty pixels do not erase an earlier one. Coverage 200 with a colour alpha of
        // 0.5 gives 100.
        out[3] = std::max(out[3], static_cast<uint8_t>(std::lround(coverage * std::clamp(color.a, 0.0f, 1.0f))));
      }
    }
  }
  return picture;
}

}  // namespace Engine
