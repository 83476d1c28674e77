#pragma once

#include <string_view>
#include <vector>

#include "engine/math/math_types.h"
#include "engine/render/font.h"
#include "engine/render/text_anchor.h"

namespace Engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// How a text is set. Sizes are canvas units; scaleFactor is screen pixels per canvas unit, so
// that glyphs are measured and drawn at the pixel size they will have on screen.
struct TextSettings {
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  Color color = Color::White();
  UI::TextAnchor alignment = UI::TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool richText = true;
  // Best fit: the largest whole size from max down to min at which the text fits the rect.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  float lineSpacing = 1;
  float scaleFactor = 1;
};

// One character placed: its pen position on the baseline in canvas units (y up).
struct PositionedGlyph {
  char32_t codePoint = 0;
  FontStyle style = FontStyle::Normal;
  int pixelSize = 0;
  Vector2 origin;
  float advance = 0;  // canvas units
  Color color;
  int line = 0;
};

struct TextLayoutResult {
  std::vector<PositionedGlyph> glyphs;  // the characters of the shown lines (no line breaks)
  int fontSize = 0;                     // the size used (best fit may change it)
  int pixelSize = 0;
  int lineCount = 0;       // lines shown
  int totalLineCount = 0;  // lines before truncation
  float width = 0;         // widest shown line, canvas units
  float height = 0;        // of the shown lines, canvas units
};

// Sets text in a rectangle: rich text, wrapping at spaces (a word longer than the line breaks
// between letters), nine alignments, truncation, best fit and line spacing. The height of n
// lines is lineHeight × (1 + (n − 1) × lineSpacing). Pure logic over the font's metrics.
class TextLayout {
 public:
  explicit TextLayout(FontMetrics& metrics) : metrics(metrics) {}

  TextLayoutResult Layout(std::string_view text, const TextSettings& settings, Rect rect) const;
  // The width of the text unwrapped at its font size, canvas units.
  float PreferredWidth(std::string_view text, const TextSettings& settings) const;
  // The height of the text wrapped at `width` (when wrapping is on) at its font size.
  float PreferredHeight(std::string_view text, const TextSettings& settings, float width) const;

 private:
  FontMetrics& metrics;
};

}  // namespace Engine
