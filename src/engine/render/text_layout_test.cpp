/*
 * Checks TextLayout against invented font metrics simple enough that every expected position can
 * be worked out by hand. The fixture holds one metrics object and one layout reading from it, and
 * supplies default settings at size 10, where a regular character is 5 wide and a line is 10 high.
 * Tests lay a string out in a rectangle, then compare either the characters regrouped by line or
 * the pen positions, sizes and counts in the result. Rectangles have their origin at the lower
 * left with y up, so lower lines have smaller y.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

// Every character is half the pixel size wide (bold: 0.6); ascent 0.8, descent 0.2, line
// height 1.0 of the pixel size.
class MonospaceMetrics final : public FontMetrics {
 public:
  // The descent is negative because it is measured upwards from the baseline: at size 10 the line
  // reaches from 8 above to 2 below, 10 in all.
  LineMetrics Line(int pixelSize, FontStyle) override {
    const float size = static_cast<float>(pixelSize);
    return LineMetrics{0.8f * size, -0.2f * size, size};
  }
  // At size 10 this gives 5 for a regular character and 6 for a bold one, whatever the character,
  // spaces included.
  GlyphMetrics Glyph(char32_t, int pixelSize, FontStyle style) override {
    return GlyphMetrics{static_cast<float>(pixelSize) * (IsBold(style) ? 0.6f : 0.5f), true, 0};
  }
  // "A" before "V" moves 0.2 of the pixel size closer.
  float Kerning(char32_t previous, char32_t current, int pixelSize, FontStyle) override {
    // The order of the pair matters: at size 10 "AV" closes up by 2, while "VA" stays as it is.
    return previous == 'A' && current == 'V' ? -0.2f * static_cast<float>(pixelSize) : 0;
  }
};

class TextLayoutTest : public ::testing::Test {
 protected:
  TextSettings Settings(int fontSize = 10) {
    TextSettings settings;
    settings.fontSize = fontSize;
    return settings;
  }
  // The shown text of each line.
  std::vector<std::string> Lines(const TextLayoutResult& result) {
    // Sized from lineCount rather than from the glyphs, so a shown line without characters still
    // appears as an empty string. Every glyph's line must be below lineCount, or the indexing
    // below leaves the vector.
    std::vector<std::string> lines(static_cast<size_t>(result.lineCount));
    // Narrowing the code point to char keeps only ASCII intact, so the texts compared through this
    // helper stay within ASCII.
    for (const PositionedGlyph& glyph : result.glyphs)
      lines[static_cast<size_t>(glyph.line)] += static_cast<char>(glyph.codePoint);
    return lines;
  }
  // Declared before the layout, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  MonospaceMetrics metrics;
  TextLayout layout{metrics};
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
  struct Case {
    std::string text;
    float width;
    std::vector<std::string> lines;
  };
  // At 5 per character "aa bb" needs 25, so it holds together at 27 and 25 but splits at 24. A
  // width of 22 takes four letters (20) and not five (25). The space at a wrap belongs to neither
  // line, "\r\n" counts as one break, a final "\n" opens an empty last line, and an empty text has
  // no lines at all.
  const Case cases[] = {
      {"aa bb cc", 27, {"aa bb", "cc"}},
      {"aa bb cc", 25, {"aa bb", "cc"}},  // exactly as wide as "aa bb"
      {"aa bb cc", 24, {"aa", "bb", "cc"}},
      {"abcdefgh", 22, {"abcd", "efgh"}},
      {"ab\ncd ef", 100, {"ab", "cd ef"}},
      {"aa abcdefgh", 22, {"aa", "abcd", "efgh"}},
      {"ab\r\ncd", 100, {"ab", "cd"}},
      {"ab\n", 100, {"ab", ""}},
      {"", 100, {}},
  };
  for (const Case& c : cases) {
    // A height of 100 has room for ten lines, so truncation cannot hide a wrapping mistake.
    const TextLayoutResult result = layout.Layout(c.text, Settings(), Rect(0, 0, c.width, 100));
    EXPECT_EQ(Lines(result), c.lines) << c.text << " in " << c.width;
  }
  TextSettings overflow = Settings();
  overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
  // A width of 10 would hold only two characters, yet the text stays on one line because wrapping
  // is off.
  EXPECT_EQ(Lines(layout.Layout("aa bb cc", overflow, Rect(0, 0, 10, 100))), std::vector<std::string>{"aa bb cc"});
}

TEST_F(TextLayoutTest, PlacesLinesFromTheTopByLineHeightAndSpacing) {
  TextSettings settings = Settings();
  settings.lineSpacing = 1.5f;
  // The width of 12 takes "aa" (10) but not "aa bb" (25), which forces two lines.
  const TextLayoutResult result = layout.Layout("aa bb", settings, Rect(100, 200, 12, 100));
  // Five characters but four glyphs, since the space at the wrap is dropped. Stopping here on a
  // mismatch also protects the indexing below.
  ASSERT_EQ(result.glyphs.size(), 4u);
  EXPECT_EQ(result.glyphs[0].origin, Vector2(100, 292)) << "top 300 less the ascent 8";
  EXPECT_EQ(result.glyphs[1].origin, Vector2(105, 292));
  EXPECT_EQ(result.glyphs[2].origin, Vector2(100, 277)) << "one line of 10 × 1.5 below";
  // 10 × (1 + 1 × 1.5): the spacing applies between lines and not to the first one.
  EXPECT_FLOAT_EQ(result.height, 25);
  EXPECT_FLOAT_EQ(result.width, 10);
}

TEST_F(TextLayoutTest, AlignsInAllNineAnchors) {
  // "ab" is 10 × 10 in a 50 × 40 rectangle at (100, 200).
  struct Case {
    UI::TextAnchor anchor;
    Vector2 firstOrigin;
  };
  // Across, 40 of the 50 is free, so the text starts 0, 20 or 40 in. Upwards, 30 of the 40 is
  // free: the top of the line is at 240, 225 or 210, and the baseline lies 8 lower, at 232, 217 or
  // 202.
  const Case cases[] = {
      {UI::TextAnchor::UpperLeft, {100, 232}},    {UI::TextAnchor::UpperCenter, {120, 232}},
      {UI::TextAnchor::UpperRight, {140, 232}},   {UI::TextAnchor::MiddleLeft, {100, 217}},
      {UI::TextAnchor::MiddleCenter, {120, 217}}, {UI::TextAnchor::MiddleRight, {140, 217}},
      {UI::TextAnchor::LowerLeft, {100, 202}},    {UI::TextAnchor::LowerCenter, {120, 202}},
      {UI::TextAnchor::LowerRight, {140, 202}},
  };
  for (const Case& c : cases) {
    TextSettings settings = Settings();
    settings.alignment = c.anchor;
    const TextLayoutResult result = layout.Layout("ab", settings, Rect(100, 200, 50, 40));
    ASSERT_EQ(result.glyphs.size(), 2u);
    EXPECT_EQ(result.glyphs[0].origin, c.firstOrigin) << static_cast<int>(c.anchor);
  }
  // Each line is aligned on its own.
  TextSettings centred = Settings();
  centred.alignment = UI::TextAnchor::UpperCenter;
  // The first line is 20 wide and starts at (40 − 20) / 2 = 10, the second is 10 wide and starts
  // at 15. The line break has no glyph, so index 4 is the first letter of the second line.
  const TextLayoutResult twoLines = layout.Layout("abcd\nab", centred, Rect(0, 0, 40, 40));
  EXPECT_FLOAT_EQ(twoLines.glyphs[0].origin.x, 10);
  EXPECT_FLOAT_EQ(twoLines.glyphs[4].origin.x, 15);
}

TEST_F(TextLayoutTest, RichTextColoursAndBoldRuns) {
  TextSettings settings = Settings();
  settings.color = Color(1, 1, 1, 0.5f);
  // Tags yield no glyphs, so indices 0 to 3 are a, b, c and d. The tag gives no alpha of its own,
  // and the text's 0.5 carries over to the red.
  const TextLayoutResult result = layout.Layout("a<color=#FF0000>b<b>c</b></color>d", settings, Rect(0, 0, 100, 20));
  ASSERT_EQ(Lines(result), std::vector<std::string>{"abcd"});
  EXPECT_EQ(result.glyphs[0].color, Color(1, 1, 1, 0.5f));
  EXPECT_EQ(result.glyphs[1].color, Color(1, 0, 0, 0.5f)) << "tag colour, faded with the text";
  EXPECT_EQ(result.glyphs[2].color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(result.glyphs[2].style, FontStyle::Bold);
  EXPECT_EQ(result.glyphs[1].style, FontStyle::Normal);
  EXPECT_FLOAT_EQ(result.glyphs[3].origin.x, 16) << "bold c is 6 wide";

  settings.richText = false;
  // With rich text off the tags are ordinary characters: eight of them, 40 wide, fit on one line.
  EXPECT_EQ(Lines(layout.Layout("<b>x</b>", settings, Rect(0, 0, 100, 20))), std::vector<std::string>{"<b>x</b>"});
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  TextSettings settings = Settings();
  settings.resizeTextForBestFit = true;
  settings.resizeTextMinSize = 5;
  settings.resizeTextMaxSize = 40;
  // Size s: "aaaa aaaa" is 4.5 s wide on one line, 2 s on two lines of height 2 s.
  const TextLayoutResult fitted = layout.Layout("aaaa aaaa", settings, Rect(0, 0, 40, 25));
  EXPECT_EQ(fitted.fontSize, 12);
  EXPECT_EQ(fitted.lineCount, 2);
  // At 25 a single line is 112.5 wide, well within 200, and exactly as high as the rectangle.
  const TextLayoutResult wide = layout.Layout("aaaa aaaa", settings, Rect(0, 0, 200, 25));
  EXPECT_EQ(wide.fontSize, 25) << "one line, limited by the height";
  const TextLayoutResult tiny = layout.Layout("aaaa aaaa", settings, Rect(0, 0, 1, 1));
  EXPECT_EQ(tiny.fontSize, 5) << "nothing fits: the smallest size";
  // The rectangle stays in canvas units, so doubling the scale must change the pixel size and
  // leave the chosen font size alone.
  settings.scaleFactor = 2;
  const TextLayoutResult scaled = layout.Layout("aaaa aaaa", settings, Rect(0, 0, 40, 25));
  EXPECT_EQ(scaled.fontSize, 12) << "the same in canvas units";
  EXPECT_EQ(scaled.pixelSize, 24);
}

TEST_F(TextLayoutTest, KerningMovesThePenBetweenNeighboursOfOneStyle) {
  const TextLayoutResult result = layout.Layout("AVA", Settings(), Rect(0, 0, 100, 20));
  ASSERT_EQ(result.glyphs.size(), 3u);
  // The first A advances 5 and the pair pulls V back by 2, giving 3. V then advances 5 to 8, with
  // no kerning before the last A.
  EXPECT_FLOAT_EQ(result.glyphs[1].origin.x, 3);
  EXPECT_FLOAT_EQ(result.glyphs[2].origin.x, 8);
  EXPECT_FLOAT_EQ(layout.PreferredWidth("AV", Settings()), 8);
  // 5 for the regular A plus 6 for the bold V.
  EXPECT_FLOAT_EQ(layout.PreferredWidth("A<b>V</b>", Settings()), 11) << "no kerning across styles";
}

TEST_F(TextLayoutTest, PreferredSizes) {
  TextSettings settings = Settings();
  // Unwrapped, the two spaces count as well: 8 × 5.
  EXPECT_FLOAT_EQ(layout.PreferredWidth("aa bb cc", settings), 40);
  EXPECT_FLOAT_EQ(layout.PreferredWidth("aa\nabcd", settings), 20) << "the widest line";
  EXPECT_FLOAT_EQ(layout.PreferredWidth("<b>ab</b>", settings), 12);
  EXPECT_FLOAT_EQ(layout.PreferredHeight("aa bb cc", settings, 27), 20);
  EXPECT_FLOAT_EQ(layout.PreferredHeight("aa bb cc", settings, 100), 10);
  settings.lineSpacing = 1.5f;
  // A width of 24 separates all three words, so two gaps between lines are stretched by the
  // spacing: 40 in total.
  EXPECT_FLOAT_EQ(layout.PreferredHeight("aa bb cc", settings, 24), 10 * (1 + 2 * 1.5f));
  settings.scaleFactor = 3;  // measured at 30 px, reported in canvas units
  // 8 characters × 15 pixels = 120 pixels, divided by the scale of 3.
  EXPECT_FLOAT_EQ(layout.PreferredWidth("aa bb cc", settings), 40);
  EXPECT_FLOAT_EQ(layout.PreferredWidth("", settings), 0);
  EXPECT_FLOAT_EQ(layout.PreferredHeight("", settings, 100), 0) << "an empty label takes no height";
}

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFitUnlessOverflowing) {
  TextSettings settings = Settings();
  // The width of 12 gives each word its own line. Two lines take 20 of the 25, a third would need
  // 30.
  const TextLayoutResult truncated = layout.Layout("aa bb cc", settings, Rect(0, 0, 12, 25));
  EXPECT_EQ(Lines(truncated), (std::vector<std::string>{"aa", "bb"}));
  EXPECT_EQ(truncated.totalLineCount, 3);
  EXPECT_EQ(layout.Layout("aa bb cc", settings, Rect(0, 0, 12, 5)).lineCount, 0) << "not even one line fits";
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  const TextLayoutResult overflowing = layout.Layout("aa bb cc", settings, Rect(0, 0, 12, 25));
  EXPECT_EQ(overflowing.lineCount, 3);
  // The first baseline is at 25 − 8 = 17 and the third is two lines of 10 lower, at −3, under the
  // rectangle's bottom edge at 0.
  EXPECT_FLOAT_EQ(overflowing.glyphs.back().origin.y, 25 - 8 - 20) << "below the rectangle";
}

}  // namespace
}  // namespace Engine
