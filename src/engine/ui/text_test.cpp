/*
 * Exercises text measuring, markup, wrapping and glyph meshes against a live UI tree and the
 * default font. A test adds a text, changes its properties, runs ui.Layout() and then reads boxes,
 * line counts or mesh vertices. Expected heights come from the font's own line metrics, so they
 * hold for whatever face is loaded. The second fixture adds a surface and a glyph atlas for the
 * tests that need quads.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/surface.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::BoxInParent;
using QuarnHalvane::Testing::UiTree;

// Long enough to wrap onto at least three lines at width 120, which the column test relies on.
constexpr const char* kLong = "Metal stores are full, build another depot soon";

class TextTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the bodies may use the font without
  // checking it.
  void SetUp() override { ASSERT_TRUE(Text::DefaultFont()) << "DejaVu Sans is installed by the setup script"; }

  // The size counts only without a parent; a child is left for its layout group to size.
  Text& AddText(const std::string& name, const std::string& content, RectTransform* parent = nullptr,
                Vector2 size = {300, 40}) {
    RectTransform& rect = parent ? ui.Add(name, parent) : ui.AddSized(name, size);
    auto* text = rect.GetGameObject().AddComponent<Text>();
    text->SetText(content);
    return *text;
  }

  // Measures the font at the rounded pixel size and divides back into canvas units. Size 14 at
  // scale 1.5 is read at 21 pixels and the result divided by 1.5.
  float LineHeight(int fontSize, float scale = 1) {
    return Text::DefaultFont()->Line(static_cast<int>(std::lround(fontSize * scale)), FontStyle::Normal).lineHeight /
           scale;
  }

  UiTree ui{{390, 844}};
};

TEST_F(TextTest, PreferredWidthIsUnwrappedAndGrowsWithSizeAndText) {
  Text& text = AddText("Label", "Colony");
  const float base = text.PreferredWidth();
  EXPECT_GT(base, 20);
  text.SetText("Colony Colony");
  // Two words and the space between them, so strictly more than twice one word.
  EXPECT_GT(text.PreferredWidth(), 2 * base);
  text.SetText("Colony");
  text.SetFontSize(28);
  EXPECT_NEAR(text.PreferredWidth(), 2 * base, 2);
  // Markup is not measured.
  text.SetFontSize(14);
  text.SetText("<b>Col</b><color=#ff0000>ony</color>");
  EXPECT_GT(text.PreferredWidth(), base - 0.5f);  // bold is no narrower
  // Measuring the tags as text would overshoot this bound by far: the string has 36 characters, of
  // which 6 are visible.
  EXPECT_LT(text.PreferredWidth(), base * 1.3f);
  text.SetText("");
  EXPECT_EQ(text.PreferredWidth(), 0);
  EXPECT_EQ(text.PreferredHeight(), 0);
}

TEST_F(TextTest, VisibleTextDropsMarkupOnlyWithRichText) {
  Text& text = AddText("Label", "<b>Şehir</b> <color=#00ff00>İyi</color> <i>x</i>");
  // The i tag stays as typed even with rich text on, while the b and color tags go. The Turkish
  // letters check that multi-byte characters come through whole.
  EXPECT_EQ(text.VisibleText(), "Şehir İyi <i>x</i>");
  text.SetSupportRichText(false);
  EXPECT_EQ(text.VisibleText(), "<b>Şehir</b> <color=#00ff00>İyi</color> <i>x</i>");
}

TEST_F(TextTest, WrappedTextInAVerticalGroupTakesTheHeightOfItsLines) {
  RectTransform& column = ui.AddSized("Column", {120, 600});
  auto* group = column.GetGameObject().AddComponent<VerticalLayoutGroup>();
  group->SetChildControlWidth(true);
  group->SetChildControlHeight(true);
  // Without this the children would stretch to share the 600 units, and their heights would no
  // longer tell the line count.
  group->SetChildForceExpandHeight(false);
  Text& wrapped = AddText("Wrapped", kLong, &column);
  Text& single = AddText("Single", "Short", &column);
  Text& overflowing = AddText("Overflowing", kLong, &column);
  overflowing.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  ui.Layout();

  const float line = LineHeight(14);
  const auto wrappedBox = BoxInParent(*wrapped.GetRectTransform());
  EXPECT_NEAR(wrappedBox.width, 120, 1e-3);
  EXPECT_GE(wrappedBox.height, 3 * line - 0.01f);  // the sentence needs several lines at 120
  EXPECT_NEAR(std::fmod(wrappedBox.height, line), 0, 0.01f);
  EXPECT_NEAR(BoxInParent(*single.GetRectTransform()).height, line, 0.01f);
  // The group has no spacing or padding set, so the second child starts exactly where the first
  // one ends.
  EXPECT_NEAR(BoxInParent(*single.GetRectTransform()).top, wrappedBox.height, 0.01f);
  EXPECT_NEAR(BoxInParent(*overflowing.GetRectTransform()).height, line, 0.01f);

  // Every line of the laid-out text fits the width, and all of them are shown.
  const TextLayoutResult layout = wrapped.LayoutGlyphs();
  EXPECT_EQ(layout.lineCount, layout.totalLineCount);
  EXPECT_LE(layout.width, 120.01f);

  // A change of text marks the layout, and the column follows on the next pass.
  wrapped.SetText("Short");
  // The setter only queues the work; boxes keep their old values until the next layout pass.
  EXPECT_GT(LayoutRebuilder::PendingCount(), 0u);
  ui.Layout();
  EXPECT_NEAR(BoxInParent(*wrapped.GetRectTransform()).height, line, 0.01f);
  EXPECT_NEAR(BoxInParent(*single.GetRectTransform()).top, line, 0.01f);

  // So does a change of size and of line spacing.
  wrapped.SetFontSize(28);
  ui.Layout();
  // At size 28 the short word still fits on a single line, so one taller line is expected.
  EXPECT_NEAR(BoxInParent(*wrapped.GetRectTransform()).height, LineHeight(28), 0.01f);
  wrapped.SetText(kLong);
  wrapped.SetFontSize(14);
  ui.Layout();
  const float singleSpaced = BoxInParent(*wrapped.GetRectTransform()).height;
  wrapped.SetLineSpacing(2);
  ui.Layout();
  // Recovers the line count from the height, which is a whole number of lines at single spacing.
  const float lines = std::round(singleSpaced / line);
  // The first line keeps its own height and each further one adds twice that: three lines take 1 +
  // 2 × 2 = 5 line heights.
  EXPECT_NEAR(BoxInParent(*wrapped.GetRectTransform()).height, line * (1 + (lines - 1) * 2), 0.01f);
}

class TextGlyphTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    SurfaceCreateResult created = Surface::Create(64, 64);
    // Stops before the surface is dereferenced for the atlas.
    ASSERT_TRUE(created.ok) << created.error;
    surface = std::move(created.surface);
    atlas = std::make_unique<GlyphAtlas>(surface->GetRenderer(), *Text::DefaultFont());
  }
  // The atlas was built on the surface's renderer, so it has to go first.
  void TearDown() override {
    atlas.reset();
    surface.reset();
  }

  // Counts across all meshes, since glyphs may be spread over several; each quad has four
  // vertices.
  static int QuadCount(const std::vector<Mesh>& meshes) {
    int quads = 0;
    for (const Mesh& mesh : meshes) quads += static_cast<int>(mesh.vertices.size() / 4);
    return quads;
  }

  std::unique_ptr<Surface> surface;
  std::unique_ptr<GlyphAtlas> atlas;
};

TEST_F(TextGlyphTest, GlyphsAreSetAtTheScreensPixelSizeOnWholePixels) {
  Text& text = AddText("Label", "Ağ 12");
  // The factors cover a fractional one too: 14 × 1.5 gives 21 pixels.
  for (float scale : {1.0f, 2.0f, 1.5f}) {
    ui.Canvas().SetScaleFactor(scale);
    ui.Layout();
    const TextLayoutResult layout = text.LayoutGlyphs();
    EXPECT_EQ(layout.pixelSize, static_cast<int>(std::lround(14 * scale))) << scale;
    const std::vector<Mesh>& meshes = text.GlyphMeshes(*atlas);
    EXPECT_EQ(QuadCount(meshes), 4) << scale;  // the space has no quad
    const Rect screen = ScreenRectOf(*text.GetRectTransform());
    for (const Mesh& mesh : meshes)
      for (const Vertex& vertex : mesh.vertices) {
        // Exact comparison is meant: a vertex between two pixels would blur the glyph.
        EXPECT_EQ(vertex.position.x, std::round(vertex.position.x)) << scale;
        EXPECT_EQ(vertex.position.y, std::round(vertex.position.y)) << scale;
        EXPECT_GE(vertex.position.x, screen.XMin() - 2) << scale;
        EXPECT_LE(vertex.position.y, screen.YMax() + 2) << scale;
      }
  }
}

TEST_F(TextGlyphTest, MeshesFollowTheTextColourAndPlace) {
  Text& text = AddText("Label", "Hi");
  ui.Layout();
  const float firstX = text.GlyphMeshes(*atlas).at(0).vertices.at(0).position.x;
  text.SetColor(Color(1, 0, 0, 1));
  // No layout pass in between: a colour change has to reach the vertices by itself.
  EXPECT_EQ(text.GlyphMeshes(*atlas).at(0).vertices.at(0).color, Color(1, 0, 0, 1));
  text.GetRectTransform()->SetAnchoredPosition({10, 0});
  ui.Layout();
  // At scale 1 ten units are ten whole pixels, so the shift is exact and needs no tolerance.
  EXPECT_EQ(text.GlyphMeshes(*atlas).at(0).vertices.at(0).position.x, firstX + 10);
}

TEST_F(TextGlyphTest, ANewAtlasGetsItsOwnGlyphsEvenWhereTheOldOneLay) {
  Text& text = AddText("Label", "Hi");
  ui.Layout();
  ASSERT_EQ(QuadCount(text.GlyphMeshes(*atlas)), 2);
  // Freeing the old atlas before making the new one lets the new one land at the same address,
  // where comparing pointers alone could not tell them apart.
  atlas.reset();
  atlas = std::make_unique<GlyphAtlas>(surface->GetRenderer(), *Text::DefaultFont());
  // A new atlas has no page until a glyph is drawn into it.
  EXPECT_EQ(atlas->PageCount(), 0);
  EXPECT_EQ(QuadCount(text.GlyphMeshes(*atlas)), 2);
  EXPECT_GT(atlas->PageCount(), 0);  // drawn into the new atlas, not kept from the old
}

TEST_F(TextGlyphTest, ShadowAndOutlineAddCopiesUnderTheGlyphs) {
  Text& text = AddText("Label", "Hi");
  ui.Canvas().SetScaleFactor(2);
  ui.Layout();
  // Taken by value, so it stays as it was when the later calls set the meshes again.
  const Vertex original = text.GlyphMeshes(*atlas).at(0).vertices.at(0);

  auto* shadow = text.GetGameObject().AddComponent<Shadow>();
  shadow->SetEffectDistance({2, -1});
  const std::vector<Mesh>& shadowed = text.GlyphMeshes(*atlas);
  EXPECT_EQ(QuadCount(shadowed), 4);
  // The copy comes first, moved by the distance in screen pixels (canvas units × 2).
  EXPECT_EQ(shadowed.at(0).vertices.at(0).position, original.position + Vector2(4, -2));
  EXPECT_EQ(shadowed.at(0).vertices.at(0).color, Color(0, 0, 0, 0.5f));

  shadow->SetEnabled(false);
  EXPECT_EQ(QuadCount(text.GlyphMeshes(*atlas)), 2);

  text.GetGameObject().AddComponent<Outline>();
  // Two glyphs, each with four outline copies and itself: 2 × 5 = 10. The disabled shadow adds
  // none.
  EXPECT_EQ(QuadCount(text.GlyphMeshes(*atlas)), 10);
}

// A text keeps how it was set while only its place changes; whatever else changed with the
// move, its glyphs are those of the same text set afresh where it now is.
TEST_F(TextGlyphTest, AMovedTextShowsTheGlyphsOfOneSetThereAfresh) {
  // One move together with a further change; alsoChange is applied to the moved text and to the
  // fresh one alike, so that they differ only in their past.
  struct Case {
    const char* what;
    Vector2 moveTo;
    std::function<void(Text&)> alsoChange;
    float scale = 1;
  };
  const std::vector<Case> cases = {
      {"moved by a fraction of a pixel", {3.4f, -17.7f}, [](Text&) {}},
      {"moved far on whole pixels", {-60, 200}, [](Text&) {}},
      {"moved, its words changed", {0.5f, 9.25f}, [](Text& t) { t.SetText("Crystal output doubled"); }},
      {"moved, its rectangle narrowed",
       {1.3f, 2.6f},
       [](Text& t) {
         t.GetRectTransform()->SetSizeDelta({90, 80});
       }},
      {"moved, its size changed", {7, 7.5f}, [](Text& t) { t.SetFontSize(19); }},
      {"moved on a canvas scaled anew", {2.2f, 4.4f}, [](Text&) {}, 1.5f},
  };
  // Pairs position with uv, so both the place and the choice of glyph are compared. Both texts
  // draw from one atlas, which makes the uvs comparable.
  const auto quads = [](const std::vector<Mesh>& meshes) {
    std::vector<std::pair<Vector2, Vector2>> corners;
    for (const Mesh& mesh : meshes)
      for (const Vertex& vertex : mesh.vertices) corners.emplace_back(vertex.position, vertex.uv);
    return corners;
  };
  for (const Case& c : cases) {
    // The previous case may have left another scale behind.
    ui.Canvas().SetScaleFactor(1);
    Text& moving = AddText("Moving", kLong, nullptr, {300, 80});
    moving.SetAlignment(TextAnchor::MiddleCenter);
    ui.Layout();
    // Sets the glyphs at the old place first; without this there would be nothing to carry over
    // and the move would go untested.
    ASSERT_FALSE(moving.GlyphMeshes(*atlas).empty()) << c.what;
    moving.GetRectTransform()->SetAnchoredPosition(c.moveTo);
    c.alsoChange(moving);
    ui.Canvas().SetScaleFactor(c.scale);
    ui.Layout();
    // Created only after the move and the new scale, so it has no earlier glyphs to reuse.
    Text& fresh = AddText("Fresh", kLong, nullptr, {300, 80});
    fresh.SetAlignment(TextAnchor::MiddleCenter);
    fresh.GetRectTransform()->SetAnchoredPosition(c.moveTo);
    c.alsoChange(fresh);
    ui.Layout();
    EXPECT_EQ(quads(moving.GlyphMeshes(*atlas)), quads(fresh.GlyphMeshes(*atlas))) << c.what;
    // Both objects stay in the tree, so they are switched off before the next case adds its own
    // pair.
    moving.GetGameObject().SetActive(false);
    fresh.GetGameObject().SetActive(false);
  }
}

}  // namespace
}  // namespace Engine::UI
