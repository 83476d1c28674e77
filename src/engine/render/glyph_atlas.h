#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math_types.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace Engine {

// Where a glyph lies in an atlas page and how it sits on the pen, in pixels of its size.
struct AtlasGlyph {
  TextureId texture = NoTexture;
  Rect uv;
  Vector2 size;
  float left = 0;  // from the pen
  float top = 0;   // from the baseline, up
};

// Glyphs drawn once into shared textures: one set of pages per font style and pixel size, so
// that many texts draw from a few textures. Owns its pages on the renderer, so it must not
// outlive the renderer (nor the font).
class GlyphAtlas {
 public:
  GlyphAtlas(Renderer& renderer, Font& font);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph, drawn into a page on first use; null for a glyph without pixels (a space) or
  // when no page could be made.
  const AtlasGlyph* Find(char32_t codePoint, int pixelSize, FontStyle style);
  int PageCount() const;
  Font& GetFont() { return font; }
  // Unique to this atlas in the process, so that meshes built from an atlas that is gone are
  // never taken for this one's (even at the same address).
  uint64_t Serial() const { return serial; }

 private:
  struct Parts;
  Renderer& renderer;
  Font& font;
  uint64_t serial;
  std::unique_ptr<Parts> parts;
};

}  // namespace Engine
