#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// The four font styles; bold and italic combine.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

constexpr FontStyle WithBold(FontStyle style) {
  return static_cast<FontStyle>(static_cast<int>(style) | static_cast<int>(FontStyle::Bold));
}
constexpr bool IsBold(FontStyle style) { return (static_cast<int>(style) & 1) != 0; }
constexpr bool IsItalic(FontStyle style) { return (static_cast<int>(style) & 2) != 0; }

// Vertical measures of a font at one pixel size, in pixels; descent is negative (below the
// baseline).
struct LineMetrics {
  float ascent = 0;
  float descent = 0;
  float lineHeight = 0;
};

struct GlyphMetrics {
  float advance = 0;      // pixels the pen moves
  bool provided = false;  // false: no face has the glyph (a placeholder box is drawn)
  int face = 0;           // which face drew it: 0 the styled face, 1.. the fallbacks
};

// What text layout needs from a font: numbers only, so layout is testable without font files.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual LineMetrics Line(int pixelSize, FontStyle style) = 0;
  virtual GlyphMetrics Glyph(char32_t codePoint, int pixelSize, FontStyle style) = 0;
  // Pixels added to the pen between two neighbours of one style (negative: closer).
  virtual float Kerning(char32_t, char32_t, int, FontStyle) { return 0; }
};

// The files of a font family: one per style (an empty path falls back to the regular face,
// drawn with a synthetic style) and the faces asked in turn for glyphs the styled face lacks.
struct FontFaces {
  std::string regular;
  std::string bold;
  std::string italic;
  std::string boldItalic;
  std::vector<std::string> fallbacks;

  // DejaVu Sans from fonts-dejavu-core: Latin with Turkish, arrows, shapes and dingbats.
  static FontFaces DejaVuSans(const std::string& folder = "/usr/share/fonts/truetype/dejavu");
};

// A glyph drawn as white coverage in its alpha channel, placed relative to the pen on the
// baseline: its left edge at pen + left, its top edge at baseline + top (y up).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  float left = 0;
  float top = 0;
  std::vector<uint8_t> rgba;  // rows from the top down
};

class Font;

struct FontLoadResult {
  bool ok = false;
  std::string error;
  std::unique_ptr<Font> font;
};

// A TrueType font family through SDL_ttf; sizes are opened on first use and kept. A glyph
// missing from the styled face comes from the first fallback face that has it.
class Font final : public FontMetrics {
 public:
  static FontLoadResult Load(const FontFaces& faces);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  LineMetrics Line(int pixelSize, FontStyle style) override;
  GlyphMetrics Glyph(char32_t codePoint, int pixelSize, FontStyle style) override;
  // Kerning of the face that draws both glyphs; none across faces.
  float Kerning(char32_t previous, char32_t current, int pixelSize, FontStyle style) override;
  // Whether the styled face itself (face 0), or a fallback, has the glyph.
  bool HasGlyph(char32_t codePoint, FontStyle style);
  GlyphBitmap RenderGlyph(char32_t codePoint, int pixelSize, FontStyle style);

 private:
  struct Parts;
  explicit Font(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts;
};

}  // namespace Engine
