/*
 * Lays out text in a rectangle and returns one positioned glyph per character that falls on a
 * shown line. Text passes through rich-text parsing, measuring, line breaking, an optional search
 * for a fitting size, truncation and alignment. Measuring and breaking work in whole-pixel font
 * sizes and pixel widths; results are divided by the scale factor at the end. The two
 * preferred-size queries share the measuring and breaking steps, so they agree with the layout at
 * the plain font size.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/rich_text.h"

namespace Engine {

namespace {

constexpr float kSlack = 0.001f;  // lets a text exactly as wide as its rect fit

// A half-open range of characters. The space or line end at which a line breaks belongs to neither
// neighbour and so yields no glyph.
struct Line {
  size_t begin = 0;  // into the characters
  size_t end = 0;
  float width = 0;  // pixels
};

// Three arrays of equal length, one entry per character, read with the same index.
struct Measured {
  std::vector<StyledChar> chars;
  std::vector<float> advances;  // pixels
  std::vector<FontStyle> styles;
};

int PixelSize(int fontSize, float scaleFactor) {
  // Size 14 at scale 1.5 gives 21 pixels; the lower bound of 1 keeps tiny or zero sizes
  // measurable.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scaleFactor)));
}

Measured Measure(FontMetrics& metrics, std::vector<StyledChar> chars, const TextSettings& settings, int pixelSize) {
  Measured measured;
  measured.chars = std::move(chars);
  // Windows line ends break once, at their "\n".
  std::erase_if(measured.chars, [](const StyledChar& c) { return c.codePoint == '\r'; });
  for (size_t i = 0; i < measured.chars.size(); ++i) {
    const StyledChar& c = measured.chars[i];
    const FontStyle style = c.bold ? WithBold(settings.fontStyle) : settings.fontStyle;
    measured.styles.push_back(style);
    // A line end takes no width and is never looked up in the font.
    measured.advances.push_back(c.codePoint == '\n' ? 0 : metrics.Glyph(c.codePoint, pixelSize, style).advance);
    // Kerning moves the pen after the first of two neighbours of one style.
    if (i > 0 && measured.styles[i - 1] == style && c.codePoint != '\n' && measured.chars[i - 1].codePoint != '\n')
      measured.advances[i - 1] += metrics.Kerning(measured.chars[i - 1].codePoint, c.codePoint, pixelSize, style);
  }
  return measured;
}

// Greedy line breaking at spaces; `limit` in pixels (infinite: no wrapping).
std::vector<Line> BreakLines(const Measured& measured, float limit) {
  std::vector<Line> lines;
  if (measured.chars.empty()) return lines;  // an empty text has no line, and so no height
  size_t lineStart = 0;
  float width = 0;
  // The largest size_t marks that the current line has no space to break at.
  size_t lastSpace = std::numeric_limits<size_t>::max();
  float widthBeforeSpace = 0;
  const size_t count = measured.chars.size();
  for (size_t i = 0; i < count; ++i) {
    const char32_t c = measured.chars[i].codePoint;
    if (c == '\n') {
      // A final "\n" still leaves an empty line after it: "a\n" gives two lines, and both count
      // for the height.
      lines.push_back(Line{lineStart, i, width});
      lineStart = i + 1;
      width = 0;
      lastSpace = std::numeric_limits<size_t>::max();
      continue;
    }
    const float advance = measured.advances[i];
    // With characters 10 wide and a limit of 35, "ab cd" reaches 30 after the space; "c" would
    // make 40, so the line ends before the space with width 20 and "c" starts the next at 0. The
    // loop repeats because the carried-over part of a word may itself be too wide. A space never
    // breaks a line, and a line's first character stays even if it is wider than the limit, so no
    // empty line arises here.
    while (c != ' ' && i > lineStart && width + advance > limit + kSlack) {
      if (lastSpace != std::numeric_limits<size_t>::max() && lastSpace >= lineStart) {
        lines.push_back(Line{lineStart, lastSpace, widthBeforeSpace});
        // Takes off the finished line and its space, leaving the width of the characters already
        // read after it.
        width -= widthBeforeSpace + measured.advances[lastSpace];
        lineStart = lastSpace + 1;
        lastSpace = std::numeric_limits<size_t>::max();
      } else {
        // No space to break at, so the word is cut before this character.
        lines.push_back(Line{lineStart, i, width});
        lineStart = i;
        width = 0;
      }
    }
    if (c == ' ') {
      lastSpace = i;
      widthBeforeSpace = width;
    }
    width += advance;
  }
  lines.push_back(Line{lineStart, count, width});
  return lines;
}

float BlockHeight(size_t lineCount, float lineHeight, float lineSpacing) {
  if (lineCount == 0) return 0;
  // The first line counts in full and only the later ones are scaled: three lines of 20 with
  // spacing 1.5 make 20 × (1 + 2 × 1.5) = 80.
  return lineHeight * (1 + static_cast<float>(lineCount - 1) * lineSpacing);
}

float WidestLine(const std::vector<Line>& lines, size_t count) {
  float widest = 0;
  for (size_t i = 0; i < count && i < lines.size(); ++i) widest = std::max(widest, lines[i].width);
  return widest;
}

}  // namespace

TextLayoutResult TextLayout::Layout(std::string_view text, const TextSettings& settings, Rect rect) const {
  const float scale = settings.scaleFactor > 0 ? settings.scaleFactor : 1;
  const float widthPx = rect.width * scale;
  const float heightPx = rect.height * scale;
  const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  std::vector<StyledChar> chars = ParseRichText(text, settings.richText);

  int fontSize = settings.fontSize;
  int pixelSize = PixelSize(fontSize, scale);
  Measured measured;
  std::vector<Line> lines;
  LineMetrics line;
  // Redoes measuring and breaking for one size, since widths, kerning and breaks all change with
  // it. The parsed characters are copied each time so that the next try can start from them.
  auto setAt = [&](int size) {
    fontSize = size;
    pixelSize = PixelSize(size, scale);
    measured = Measure(metrics, chars, settings, pixelSize);
    lines = BreakLines(measured, wrap ? widthPx : std::numeric_limits<float>::infinity());
    line = metrics.Line(pixelSize, settings.fontStyle);
  };
  if (settings.resizeTextForBestFit) {
    // Sorting the two bounds makes the loop run at least once even if they are swapped, so the
    // lines are always set.
    const int largest = std::max(settings.resizeTextMaxSize, settings.resizeTextMinSize);
    const int smallest = std::min(settings.resizeTextMaxSize, settings.resizeTextMinSize);
    // Tries sizes from large to small and stops at the first that fits. If none does, the smallest
    // stays in effect and may overflow.
    for (int size = largest; size >= smallest; --size) {
      setAt(size);
      const bool fits = BlockHeight(lines.size(), line.lineHeight, settings.lineSpacing) <= heightPx + kSlack &&
                        WidestLine(lines, lines.size()) <= widthPx + kSlack;
      if (fits) break;
    }
  } else {
    setAt(fontSize);
  }

  size_t shown = lines.size();
  if (settings.verticalOverflow == VerticalWrapMode::Truncate)
    while (shown > 0 && BlockHeight(shown, line.lineHeight, settings.lineSpacing) > heightPx + kSlack) --shown;

  TextLayoutResult result;
  result.fontSize = fontSize;
  result.pixelSize = pixelSize;
  result.lineCount = static_cast<int>(shown);
  result.totalLineCount = static_cast<int>(lines.size());
  const float blockHeight = BlockHeight(shown, line.lineHeight, settings.lineSpacing);
  result.width = WidestLine(lines, shown) / scale;
  result.height = blockHeight / scale;

  const float xFraction = UI::AnchorFraction(settings.alignment, 0);
  const float yFraction = UI::AnchorFraction(settings.alignment, 1);  // 0 top, 1 bottom
  // The y axis points up, so the top is the larger value. A block of 40 in a height of 100 has its
  // top at 100, 70 or 40 for upper, middle or lower; a block taller than the rect spills over on
  // the side away from its anchor, or on both when centred.
  const float blockTop = heightPx - (heightPx - blockHeight) * yFraction;
  for (size_t l = 0; l < shown; ++l) {
    const Line& current = lines[l];
    const float baseline = blockTop - line.ascent - static_cast<float>(l) * line.lineHeight * settings.lineSpacing;
    // Each line is aligned by its own width; one wider than the rect starts left of it when
    // centred or right-aligned.
    float pen = (widthPx - current.width) * xFraction;
    for (size_t i = current.begin; i < current.end; ++i) {
      const StyledChar& c = measured.chars[i];
      PositionedGlyph glyph;
      glyph.codePoint = c.codePoint;
      glyph.style = measured.styles[i];
      glyph.pixelSize = pixelSize;
      glyph.origin = Vector2(rect.x + pen / scale, rect.y + baseline / scale);
      glyph.advance = measured.advances[i] / scale;
      // A colour tag sets the colour; the text's own alpha still fades it.
      glyph.color = c.color ? Color(c.color->r, c.color->g, c.color->b, c.color->a * settings.color.a) : settings.color;
      glyph.line = static_cast<int>(l);
      result.glyphs.push_back(glyph);
      pen += measured.advances[i];
    }
  }
  return result;
}

float TextLayout::PreferredWidth(std::string_view text, const TextSettings& settings) const {
  const float scale = settings.scaleFactor > 0 ? settings.scaleFactor : 1;
  const Measured measured =
      Measure(metrics, ParseRichText(text, settings.richText), settings, PixelSize(settings.fontSize, scale));
  // Without a limit only "\n" breaks, so this is the width of the longest written line. Best fit
  // plays no part.
  const std::vector<Line> lines = BreakLines(measured, std::numeric_limits<float>::infinity());
  return WidestLine(lines, lines.size()) / scale;
}

float TextLayout::PreferredHeight(std::string_view text, const TextSettings& settings, float width) const {
  const float scale = settings.scaleFactor > 0 ? settings.scaleFactor : 1;
  const int pixelSize = PixelSize(settings.fontSize, scale);
  const Measured measured = Measure(metrics, ParseRichText(text, settings.richText), settings, pixelSize);
  const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  // The width comes in the caller's units and is scaled to pixels, as in Layout. Truncation and
  // best fit are left out, so every line counts.
  const std::vector<Line> lines = BreakLines(measured, wrap ? width * scale : std::numeric_limits<float>::infinity());
  return BlockHeight(lines.size(), metrics.Line(pixelSize, settings.fontStyle).lineHeight, settings.lineSpacing) /
         scale;
}

}  // namespace Engine
