/*
 * Checks a real Font made from the system's DejaVu files, first through its numbers (advances,
 * faces, kerning, line measures) and then through pixels. The drawing tests turn laid-out text or
 * one hand-placed glyph into meshes through GlyphAtlas and AppendTextMeshes, draw them on a small
 * Surface and read the image back; others look straight at the bitmaps from RenderGlyph. The
 * fixture loads the font before a test body runs, so the tests need the font files in the default
 * folder. Where an atlas is used, its surface is created first and the font outlives both.
 */
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/glyph_atlas.h"
#include "engine/render/surface.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_mesh.h"
#include "engine/text/utf.h"

namespace Engine {
namespace {

// The Turkish letters and the symbols that captions and buttons show.
constexpr const char* kTurkish = "şğıİöüçŞĞÖÜÇâî";
constexpr const char* kSymbols = "←→↑↓↗▲▼✓✔✕★☆⚡ϟ·•—–…◎◇◆●○×÷±°%‰";

// Gives each test a Font of its own, so the glyphs and sizes one test has cached cannot reach the
// next. A failed load is fatal in SetUp, and GoogleTest then skips the test body, which may
// therefore use font without a null check.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FontLoadResult loaded = Font::Load(FontFaces::DejaVuSans());
    ASSERT_TRUE(loaded.ok) << loaded.error;
    font = std::move(loaded.font);
  }
  std::unique_ptr<Font> font;
};

TEST_F(FontTest, CoversTurkishAndTheCaptionSymbolsInEveryStyle) {
  for (FontStyle style : {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic}) {
    for (const char* text : {kTurkish, kSymbols}) {
      const std::string_view view(text);
      for (size_t at = 0; at < view.size();) {
        const Utf8CodePoint decoded = DecodeUtf8(view, at);
        const GlyphMetrics metrics = font->Glyph(decoded.codePoint, 20, style);
        EXPECT_TRUE(metrics.provided) << "U+" << std::hex << static_cast<uint32_t>(decoded.codePoint) << " style "
                                      << static_cast<int>(style);
        EXPECT_GT(metrics.advance, 0);
        at += decoded.length;
      }
    }
  }
}

TEST_F(FontTest, FallsBackPerGlyphToAFaceThatHasIt) {
  // U+1D5A0 (mathematical sans-serif A) is in DejaVu Sans but not in its bold face.
  const GlyphMetrics bold = font->Glyph(U'\U0001D5A0', 20, FontStyle::Bold);
  EXPECT_TRUE(bold.provided);
  // Face 0 is the bold file; face 1 is the first fallback, which is the regular DejaVuSans.ttf.
  EXPECT_EQ(bold.face, 1);
  EXPECT_EQ(font->Glyph(U'A', 20, FontStyle::Bold).face, 0);
  EXPECT_FALSE(font->Glyph(U'\u4E00', 20, FontStyle::Normal).provided) << "no DejaVu face has CJK ideographs";
  EXPECT_GT(font->Glyph(U'W', 20, FontStyle::Bold).advance, font->Glyph(U'W', 20, FontStyle::Normal).advance);
  // Load opens the regular file at once, so a wrong folder fails here and not at the first glyph.
  EXPECT_FALSE(Font::Load(FontFaces::DejaVuSans("/nonexistent")).ok);
}

TEST_F(FontTest, KernsPairsOfTheSameFace) {
  EXPECT_LT(font->Kerning(U'A', U'V', 40, FontStyle::Normal), 0) << "DejaVu kerns A and V";
  // Bold A comes from face 0 and U+1D5A0 from face 1, so Kerning sees two different fonts and
  // returns 0 without asking SDL_ttf.
  EXPECT_EQ(font->Kerning(U'A', U'\U0001D5A0', 40, FontStyle::Bold), 0) << "across faces";
}

// A glyph's measures and face are kept from its first measuring: what is drawn, the first time
// and after, and what is measured, are what a font that only ever drew the glyph gives, for
// neighbouring sizes and styles of one letter alike.
TEST_F(FontTest, AGlyphMeasuredBeforeItIsDrawnDrawsAsOneDrawnStraightAway) {
  // Measures are cached per Font, so a second one is needed to draw glyphs that Glyph was never
  // asked about before.
  FontLoadResult other = Font::Load(FontFaces::DejaVuSans());
  ASSERT_TRUE(other.ok) << other.error;
  Font& drawnOnly = *other.font;
  struct Case {
    char32_t codePoint;
    int pixelSize;
    FontStyle style;
  };
  // The cache key holds the code point in its upper 32 bits, then the size shifted left by 2, then
  // the style. For A the low half is 56 at 14 px normal, 57 bold, 59 bold italic and 60 at 15 px
  // normal, so neighbours stay distinct. Size 0 is raised to 1, and U+4E00 is in no face, so the
  // styled face draws it.
  const Case cases[] = {
      {U'A', 14, FontStyle::Normal},        {U'A', 15, FontStyle::Normal},      {U'A', 14, FontStyle::Bold},
      {U'A', 14, FontStyle::BoldAndItalic}, {U'ş', 20, FontStyle::Italic},      {U'\U0001D5A0', 20, FontStyle::Bold},
      {U' ', 14, FontStyle::Normal},        {U'\u4E00', 16, FontStyle::Normal}, {U'g', 0, FontStyle::Normal},
  };
  std::vector<GlyphMetrics> measured;
  // Measures every case before the first is drawn, so an entry that two cases shared by mistake
  // would show as a wrong bitmap.
  for (const Case& c : cases) measured.push_back(font->Glyph(c.codePoint, c.pixelSize, c.style));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::ostringstream named;
    named << "U+" << std::hex << static_cast<uint32_t>(c.codePoint) << std::dec << " at " << c.pixelSize
          << " px, style " << static_cast<int>(c.style);
    const GlyphBitmap expected = drawnOnly.RenderGlyph(c.codePoint, c.pixelSize, c.style);
    for (int time = 0; time < 2; ++time) {
      const GlyphBitmap bitmap = font->RenderGlyph(c.codePoint, c.pixelSize, c.style);
      EXPECT_EQ(bitmap.width, expected.width) << named.str() << ", drawn " << time + 1 << " times";
      EXPECT_EQ(bitmap.height, expected.height) << named.str();
      EXPECT_EQ(bitmap.left, expected.left) << named.str();
      EXPECT_EQ(bitmap.top, expected.top) << named.str();
      EXPECT_TRUE(bitmap.rgba == expected.rgba) << named.str() << ", drawn " << time + 1 << " times";
    }
    const GlyphMetrics after = drawnOnly.Glyph(c.codePoint, c.pixelSize, c.style);
    EXPECT_EQ(measured[i].advance, after.advance) << named.str();
    EXPECT_EQ(measured[i].provided, after.provided) << named.str();
    EXPECT_EQ(measured[i].face, after.face) << named.str();
  }
}

TEST_F(FontTest, LineMetricsGrowWithTheSize) {
  const LineMetrics small = font->Line(12, FontStyle::Normal);
  const LineMetrics large = font->Line(24, FontStyle::Normal);
  EXPECT_GT(small.ascent, 0);
  EXPECT_LT(small.descent, 0);
  EXPECT_GE(small.lineHeight, small.ascent - small.descent);
  // SDL_ttf gives whole pixels, so doubling the smaller height doubles its rounding too; the 2 px
  // leave room for that.
  EXPECT_NEAR(large.lineHeight, 2 * small.lineHeight, 2);
}

TEST_F(FontTest, TextDrawsThroughTheAtlasWithEffects) {
  SurfaceCreateResult created = Surface::Create(120, 40);
  ASSERT_TRUE(created.ok);
  Renderer& renderer = created.surface->GetRenderer();
  GlyphAtlas atlas(renderer, *font);
  TextLayout layout(*font);
  TextSettings settings;
  settings.fontSize = 10;
  settings.scaleFactor = 2;  // 20 px glyphs on a canvas of 60 × 20 units
  settings.color = Color(1, 1, 1, 1);
  settings.alignment = UI::TextAnchor::MiddleCenter;
  // The rect starts at 0.3 units, which is 0.6 px at scale 2, so its left edge is off the pixel
  // grid and the whole-pixel check on the corners below has something to catch.
  const TextLayoutResult result = layout.Layout("İş ✓ ★", settings, Rect(0.3f, 0, 60, 20));
  ASSERT_EQ(result.lineCount, 1);
  std::vector<Mesh> meshes;
  AppendTextMeshes(meshes, result, atlas, settings.scaleFactor);
  ASSERT_EQ(meshes.size(), 1u) << "one atlas page for one size and style";
  // Four characters are not spaces, with four corners each: 16 vertices.
  EXPECT_EQ(meshes[0].vertices.size(), 4u * 4) << "spaces have no quad";
  EXPECT_EQ(atlas.PageCount(), 1);
  for (const Vertex& vertex : meshes[0].vertices) {
    const Vector2 pixel = vertex.position * settings.scaleFactor;
    EXPECT_FLOAT_EQ(pixel.x, std::round(pixel.x)) << "corners on whole pixels";
    EXPECT_FLOAT_EQ(pixel.y, std::round(pixel.y));
  }
  const std::vector<Vertex> plain = meshes[0].vertices;
  ApplyOutline(meshes[0], Vector2(1, 1), Color(1, 0, 0, 0.5f));
  // Four shifted copies and the text make five, so 16 vertices become 80; the copy moved by (-1,
  // -1) starts at 48 and the text at 64.
  ASSERT_EQ(meshes[0].vertices.size(), plain.size() * 5);
  EXPECT_EQ(meshes[0].vertices[0].position, plain[0].position + Vector2(1, 1));
  EXPECT_EQ(meshes[0].vertices[0].color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(meshes[0].vertices[plain.size() * 3].position, plain[0].position + Vector2(-1, -1));
  EXPECT_EQ(meshes[0].vertices[plain.size() * 4].color, plain[0].color) << "the text itself comes last";

  renderer.BeginFrame(Color32{0, 0, 0, 255});
  for (Mesh& mesh : meshes) {
    // Mesh positions are in canvas units and the surface is in pixels, so they are doubled here;
    // the outline's offset of 1 unit becomes 2 px.
    for (Vertex& vertex : mesh.vertices) vertex.position = vertex.position * settings.scaleFactor;
    renderer.DrawMesh(mesh);
  }
  renderer.EndFrame();
  const Image image = renderer.ReadPixels();
  int white = 0, reddish = 0, outsideText = 0;
  for (int row = 0; row < image.height; ++row)
    for (int x = 0; x < image.width; ++x) {
      const Color32 pixel = image.At(x, row);
      // Green tells the two apart: the text is white, while the outline is pure red at half alpha,
      // about 127 over black.
      if (pixel.r > 200 && pixel.g > 200) ++white;
      if (pixel.r > 60 && pixel.g < 30) ++reddish;
      if ((row < 2 || row > 37) && pixel.r > 0) ++outsideText;
    }
  EXPECT_GT(white, 40) << "glyph strokes";
  EXPECT_GT(reddish, 10) << "outline around them";
  EXPECT_EQ(outsideText, 0) << "a 20 px line centred in 40 px leaves the edges empty";
}

TEST_F(FontTest, AtlasKeepsOneEntryPerGlyphAndPagesPerSizeAndStyle) {
  SurfaceCreateResult created = Surface::Create(8, 8);
  ASSERT_TRUE(created.ok);
  GlyphAtlas atlas(created.surface->GetRenderer(), *font);
  // This entry is read again after another glyph has been added, so its address must stay valid
  // while the atlas grows.
  const AtlasGlyph* first = atlas.Find(U'ş', 18, FontStyle::Normal);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(atlas.Find(U'ş', 18, FontStyle::Normal), first);
  EXPECT_GT(first->size.x, 0);
  EXPECT_LT(first->uv.XMax(), 1.0f);
  EXPECT_EQ(atlas.Find(U' ', 18, FontStyle::Normal), nullptr);
  const AtlasGlyph* other = atlas.Find(U'ğ', 18, FontStyle::Normal);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->texture, first->texture);
  EXPECT_GE(other->uv.XMin(), first->uv.XMax()) << "side by side on a shelf";
  ASSERT_NE(atlas.Find(U'ş', 18, FontStyle::Bold), nullptr);
  ASSERT_NE(atlas.Find(U'ş', 30, FontStyle::Normal), nullptr);
  // One page each for 18 px normal, 18 px bold and 30 px normal.
  EXPECT_EQ(atlas.PageCount(), 3);
  // Enough glyphs to fill the first page move on to a second one.
  for (char32_t c = 0x400; c < 0x4ff; ++c) atlas.Find(c, 30, FontStyle::Normal);
  EXPECT_GT(atlas.PageCount(), 3);
}

// Small text keeps what hangs below the baseline: descenders and cedillas are the bottom rows of
// their glyphs' bitmaps, and the drawn glyph must show every row and column of its bitmap.
TEST_F(FontTest, GlyphsDrawEveryRowOfTheirBitmapsDescendersAndCedillasIncluded) {
  for (FontStyle style : {FontStyle::Normal, FontStyle::Bold}) {
    for (int size : {10, 11, 12, 13, 14, 16}) {
      for (char32_t codePoint : {U'g', U'y', U'p', U'q', U'j', U'Ç', U'ş', U'ğ'}) {
        std::ostringstream named;
        named << "U+" << std::hex << static_cast<uint32_t>(codePoint) << std::dec << " at " << size << " px, style "
              << static_cast<int>(style);
        const std::string what = named.str();
        const GlyphBitmap bitmap = font->RenderGlyph(codePoint, size, style);
        // Ends as the index of the last row with any alpha, or -1 for an empty bitmap. With a top
        // of 12, rows 0 to 11 are above the baseline and row 12 is the first below it, so the
        // check asks for 13 or more.
        int lowestInk = -1;
        for (int row = 0; row < bitmap.height; ++row)
          for (int x = 0; x < bitmap.width; ++x)
            if (bitmap.rgba[static_cast<size_t>((row * bitmap.width + x) * 4 + 3)] > 0) lowestInk = row;
        // Rows from bitmap.top down lie below the baseline.
        EXPECT_GE(lowestInk, static_cast<int>(bitmap.top) + 1) << what << ": ink two rows below the baseline";

        SurfaceCreateResult created = Surface::Create(32, 48);
        ASSERT_TRUE(created.ok);
        Renderer& renderer = created.surface->GetRenderer();
        GlyphAtlas atlas(renderer, *font);
        atlas.Find(U'A', size, style);  // not the page's first glyph, as in a line of text
        TextLayoutResult line;
        PositionedGlyph glyph;
        glyph.codePoint = codePoint;
        glyph.style = style;
        glyph.pixelSize = size;
        glyph.origin = Vector2(8, 20);  // the baseline: rows from 28 (from the top) down are below it
        glyph.color = Color(1, 1, 1, 1);
        line.glyphs.push_back(glyph);
        std::vector<Mesh> meshes;
        AppendTextMeshes(meshes, line, atlas, 1);
        renderer.BeginFrame(Color32{0, 0, 0, 255});
        for (Mesh& mesh : meshes) renderer.DrawMesh(mesh);
        renderer.EndFrame();
        const Image image = renderer.ReadPixels();
        const int left = 8 + static_cast<int>(bitmap.left);
        // Image rows count from the top while bitmap.top counts up from the baseline, so a top of
        // 12 puts the bitmap's first row at 28 - 12 = 16.
        const int top = 28 - static_cast<int>(bitmap.top);
        int worst = 0, lowestDrawn = -1;
        for (int row = 0; row < image.height; ++row)
          for (int x = 0; x < image.width; ++x) {
            const int bx = x - left, by = row - top;
            const bool inside = bx >= 0 && by >= 0 && bx < bitmap.width && by < bitmap.height;
            // White over opaque black leaves red equal to the alpha, so an alpha of 200 reads as
            // 200. Outside the bitmap 0 is expected, which also catches ink from a neighbour on
            // the atlas page.
            const int expected = inside ? bitmap.rgba[static_cast<size_t>((by * bitmap.width + bx) * 4 + 3)] : 0;
            worst = std::max(worst, std::abs(image.At(x, row).r - expected));
            if (image.At(x, row).r > 0) lowestDrawn = row;
          }
        EXPECT_LE(worst, 1) << what << ": the drawn glyph is its bitmap";
        // Needed beside the tolerance of 1 above, which would let a missing last row of alpha 1
        // pass.
        EXPECT_EQ(lowestDrawn, top + lowestInk) << what << ": the lowest row drawn";
      }
    }
  }
}

// An accented capital that reaches above the font's ascent is still set on the baseline: its
// bottom lies on the same rows as its plain letter's, in every style.
TEST_F(FontTest, AccentedCapitalsSitOnTheBaselineLikeTheirPlainLetters) {
  // Counts the rows from the baseline down to the last ink. bitmap.top is the larger of the ascent
  // and the glyph's own top, so a higher accent raises both terms alike: lowest ink 14 with top 15
  // gives 0, and lowest ink 16 with top 17 gives 0 as well.
  const auto rowsBelowBaseline = [&](char32_t codePoint, int size, FontStyle style) {
    const GlyphBitmap bitmap = font->RenderGlyph(codePoint, size, style);
    int lowestInk = -1;
    for (int row = 0; row < bitmap.height; ++row)
      for (int x = 0; x < bitmap.width; ++x)
        if (bitmap.rgba[static_cast<size_t>((row * bitmap.width + x) * 4 + 3)] > 0) lowestInk = row;
    return lowestInk + 1 - static_cast<int>(bitmap.top);
  };
  // The plain letter is the measure, not 0, because round letters such as O and G may dip a little
  // below the baseline.
  const std::pair<char32_t, char32_t> pairs[] = {{U'İ', U'I'}, {U'Ğ', U'G'}, {U'Ö', U'O'}, {U'Ü', U'U'}, {U'Â', U'A'}};
  for (FontStyle style : {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic})
    for (int size = 8; size <= 24; ++size)
      for (const auto& [accented, plain] : pairs)
        EXPECT_EQ(rowsBelowBaseline(accented, size, style), rowsBelowBaseline(plain, size, style))
            << "U+" << std::hex << static_cast<uint32_t>(accented) << std::dec << " at " << size << " px, style "
            << static_cast<int>(style);
}

}  // namespace
}  // namespace Engine
