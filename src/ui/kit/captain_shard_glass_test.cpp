/*
 * Exercises the cracked-glass mesh at two levels. Some tests pass bare rectangles straight to the
 * scaling and mesh-building functions; others hang a glass on an image inside a small UI tree and
 * read back the mesh it draws. Expected vertex counts are derived from the crack table. Tests that
 * index into a mesh also rely on its order: facets first, then the segments of each crack in table
 * order, groove before core.
 */
#include "ui/kit/captain_shard_glass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Rect;
using Engine::Vector2;

// Twelve vertices. As the facets come first, this is also the index where the first fracture
// starts.
constexpr size_t FacetVertices = 4 * 3;
// 36 vertices. Within a segment the first groove is at offset 0 and the first core at offset 8,
// after two lines of four.
constexpr size_t PerSegment = 3 * 3 * 4;  // three fractures of three lines of four vertices

// A polyline of n points has n - 1 segments. The subtraction is unsigned, so every line in the
// table needs at least one point.
size_t Segments() {
  size_t segments = 0;
  for (const auto& line : CaptainShardGlass::Cracks()) segments += line.size() - 1;
  return segments;
}

// The sprite covers its whole texture. Zero sizes are accepted, as the empty-picture test needs
// them.
std::shared_ptr<Engine::Sprite> SpriteOf(float width, float height) {
  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->texture = 7;
  sprite->textureSize = {width, height};
  sprite->rect = {0, 0, width, height};
  return sprite;
}

// The tree owns the image, so the raw pointer is valid only as long as this fixture lives.
struct Portrait {
  Testing::UiTree ui{{800, 800}};
  Engine::UI::Image* image = nullptr;

  Portrait(Vector2 box, std::shared_ptr<Engine::Sprite> sprite, bool preserveAspect = true,
           Vector2 pivot = {0.5f, 0.5f}) {
    Engine::UI::RectTransform& rect = ui.AddSized("Portrait", box);
    rect.SetPivot(pivot);
    image = rect.GetGameObject().AddComponent<Engine::UI::Image>();
    image->SetSprite(std::move(sprite));
    image->SetPreserveAspect(preserveAspect);
  }
  // Needs an image that already has a sprite, as AddTo returns null otherwise. ASSERT macros
  // cannot be used in a function that returns a value, hence EXPECT.
  CaptainShardGlass& Glass() {
    CaptainShardGlass* glass = CaptainShardGlass::AddTo(image);
    EXPECT_NE(glass, nullptr);
    return *glass;
  }
  // The portrait's rect in the glass's own space (the glass covers it exactly).
  Rect Box() { return image->GetPixelAdjustedRect(); }
};

// Borders count as inside, with 0.001 of slack for float rounding in fitting and clipping.
bool Inside(const Rect& rect, Vector2 p) {
  return p.x >= rect.x - 1e-3f && p.x <= rect.XMax() + 1e-3f && p.y >= rect.y - 1e-3f && p.y <= rect.YMax() + 1e-3f;
}

TEST(CaptainShardGlassTest, TheMeshHoldsFourFacetsAndThreeFracturesPerSegment) {
  // Pins the crack table itself: adding or removing a point there changes this number.
  EXPECT_EQ(Segments(), 43u);
  Engine::UI::VertexHelper vertices;
  CaptainShardGlass::Build(vertices, {0, 0, 120, 180});
  // 12 + 43 × 36 = 1560 vertices.
  EXPECT_EQ(vertices.VertexCount(), FacetVertices + Segments() * PerSegment);
  // A facet is one triangle and a line is two, so six indices per line: 12 + 43 × 54 = 2334.
  EXPECT_EQ(vertices.IndexCount(), 4 * 3 + Segments() * 9 * 6);
  for (const auto& v : vertices.Mesh().vertices) {
    EXPECT_FALSE(std::isnan(v.position.x) || std::isnan(v.position.y));
    EXPECT_EQ(v.uv, (Vector2{0, 0}));
  }
}

TEST(CaptainShardGlassTest, LinesScaleWithTheWidthBetweenTheirBounds) {
  // Both sides of each bound: 90 / 180 = 0.5 and 116 / 180 = 0.644 are raised to 0.65, 324 / 180
  // lands exactly on 1.8, and 600 / 180 = 3.33 is cut to it.
  const struct {
    float width;
    float scale;
  } cases[] = {{90, 0.65f}, {116, 0.65f}, {180, 1.0f}, {270, 1.5f}, {324, 1.8f}, {600, 1.8f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_FLOAT_EQ(CaptainShardGlass::ScaleFor(c.width), c.scale);
    Engine::UI::VertexHelper vertices;
    CaptainShardGlass::Build(vertices, {0, 0, c.width, c.width * 1.5f});
    // The first groove is 2.2 × scale wide across its two first corners (unless clipped: the
    // impact point sits well inside).
    const auto& v = vertices.Mesh().vertices;
    const Vector2 across = v[FacetVertices + 1].position - v[FacetVertices].position;
    EXPECT_NEAR(std::hypot(across.x, across.y), 2.2f * c.scale, 1e-3);
  }
}

TEST(CaptainShardGlassTest, CrossCracksAreThinnerWithFainterCores) {
  Engine::UI::VertexHelper vertices;
  // At 180 wide the scale is 1, so measured widths are the plain line widths times the crack's
  // weight.
  CaptainShardGlass::Build(vertices, {0, 0, 180, 270});
  const auto& v = vertices.Mesh().vertices;
  size_t firstCross = 0;
  // Line 15, a cross crack that starts well inside (13 starts on the border and is clipped).
  for (int line = 0; line < 15; ++line) firstCross += CaptainShardGlass::Cracks()[line].size() - 1;
  const size_t main = FacetVertices, cross = FacetVertices + firstCross * PerSegment;
  const auto width = [&](size_t at) {
    return std::hypot(v[at + 1].position.x - v[at].position.x, v[at + 1].position.y - v[at].position.y);
  };
  EXPECT_NEAR(width(main), 2.2f, 1e-3);
  EXPECT_NEAR(width(cross), 2.2f * 0.62f, 1e-3);
  // The core, the third line of the first fracture, carries weight × glint as its alpha.
  EXPECT_NEAR(v[main + 8].color.a, std::nearbyint(0.70f * 255) / 255, 1e-6);
  // Expected alphas are rounded to steps of 1/255, as an unrounded value would miss the tight
  // tolerance: 0.62 × 0.70 = 0.434, times 255 is 110.67, giving 111 / 255.
  EXPECT_NEAR(v[cross + 8].color.a, std::nearbyint(0.62f * 0.70f * 255) / 255, 1e-6);
}

TEST(CaptainShardGlassTest, APreserveAspectPortraitGetsGlassOnlyOverItsVisiblePicture) {
  // A 100 × 200 sprite in a 300 × 200 box shows 100 wide; the pivot places it.
  const struct {
    Vector2 box;
    Vector2 pivot;
    bool preserve;
    // The offset is the spare space times the pivot. In the fourth case the sprite scales by 0.9
    // to 90 × 180, leaving 220 of height, and 220 × 0.25 = 55.
    float x, y, width, height;  // relative to the box's lower left corner
  } cases[] = {
      {{300, 200}, {0.5f, 0.5f}, true, 100, 0, 100, 200}, {{300, 200}, {0.0f, 0.5f}, true, 0, 0, 100, 200},
      {{300, 200}, {1.0f, 0.5f}, true, 200, 0, 100, 200}, {{90, 400}, {0.5f, 0.25f}, true, 0, 55, 90, 180},
      {{300, 200}, {0.5f, 0.5f}, false, 0, 0, 300, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.box.x << "×" << c.box.y << " pivot " << c.pivot.x << "," << c.pivot.y);
    Portrait portrait{c.box, SpriteOf(100, 200), c.preserve, c.pivot};
    CaptainShardGlass& glass = portrait.Glass();
    const Rect box = glass.GetPixelAdjustedRect();
    // The box's origin need not be zero, so the table's offsets are added to it.
    const Rect fitted{box.x + c.x, box.y + c.y, c.width, c.height};
    const Rect got = CaptainShardGlass::Fit(box, portrait.image);
    EXPECT_NEAR(got.x, fitted.x, 1e-3);
    EXPECT_NEAR(got.y, fitted.y, 1e-3);
    EXPECT_NEAR(got.width, fitted.width, 1e-3);
    EXPECT_NEAR(got.height, fitted.height, 1e-3);
    const auto& mesh = glass.Mesh();
    // Clipping moves vertices to the border and drops none, so a narrowed picture has the full
    // count.
    ASSERT_EQ(mesh.vertices.size(), FacetVertices + Segments() * PerSegment);
    // Staying inside is not enough, since a glass that is too small would pass; some vertex must
    // reach each side border.
    bool touchesLeft = false, touchesRight = false;
    for (const auto& v : mesh.vertices) {
      EXPECT_TRUE(Inside(fitted, v.position)) << v.position.x << "," << v.position.y;
      touchesLeft |= std::abs(v.position.x - fitted.x) < 1e-3f;
      touchesRight |= std::abs(v.position.x - fitted.XMax()) < 1e-3f;
    }
    // Cracks run to the picture's edges and are cut square there.
    EXPECT_TRUE(touchesLeft && touchesRight);
  }
}

TEST(CaptainShardGlassTest, AttachingNeedsAPictureAndCoversTheGraphic) {
  Portrait withSprite{{90, 135}, SpriteOf(60, 90)};
  CaptainShardGlass& glass = withSprite.Glass();
  EXPECT_EQ(glass.GetGameObject().Name(), "ShardGlass");
  EXPECT_EQ(glass.GetGameObject().Parent(), &withSprite.image->GetGameObject());
  EXPECT_FALSE(glass.RaycastTarget());
  EXPECT_EQ(glass.Portrait(), withSprite.image);
  EXPECT_EQ(glass.GetRectTransform()->AnchorMin(), (Vector2{0, 0}));
  EXPECT_EQ(glass.GetRectTransform()->AnchorMax(), (Vector2{1, 1}));

  Portrait noSprite{{90, 135}, nullptr};
  EXPECT_EQ(CaptainShardGlass::AddTo(noSprite.image), nullptr);
  // A refused attach must not leave an empty child behind.
  EXPECT_EQ(noSprite.image->GetGameObject().ChildCount(), 0u);
  // The cast picks an overload; a bare nullptr would be ambiguous between the two image types.
  EXPECT_EQ(CaptainShardGlass::AddTo(static_cast<Engine::UI::Image*>(nullptr)), nullptr);

  Testing::UiTree ui{{200, 200}};
  auto* raw = ui.AddSized("Raw", {90, 135}).GetGameObject().AddComponent<Engine::UI::RawImage>();
  EXPECT_EQ(CaptainShardGlass::AddTo(raw), nullptr);
  raw->SetTexture(3, {64, 96});
  ASSERT_NE(CaptainShardGlass::AddTo(raw), nullptr);
  // One child after two calls: the refused one, made before the texture was set, added nothing.
  EXPECT_EQ(raw->GetGameObject().ChildCount(), 1u);
}

// A sheet asks again on every redraw: the area's portrait keeps the one glass it was given.
TEST(CaptainShardGlassTest, AnAreasPortraitGetsItsGlassOnceAndOnlyWithAPicture) {
  Testing::UiTree ui{{400, 400}};
  Engine::UI::RectTransform& area = ui.AddSized("PortraitArea", {90, 135});
  EXPECT_EQ(CaptainShardGlass::AddToPortraitOf(area), nullptr);
  ui.Add("Portrait", &area);
  EXPECT_EQ(CaptainShardGlass::AddToPortraitOf(area), nullptr) << "a Portrait that is not an image";

  Engine::UI::RectTransform& other = ui.AddSized("PortraitArea", {90, 135});
  Engine::UI::RectTransform& rect = ui.Add("Portrait", &other);
  auto* image = rect.GetGameObject().AddComponent<Engine::UI::Image>();
  EXPECT_EQ(CaptainShardGlass::AddToPortraitOf(other), nullptr);
  EXPECT_EQ(rect.GetGameObject().ChildCount(), 0u);
  image->SetSprite(SpriteOf(60, 90));
  CaptainShardGlass* first = CaptainShardGlass::AddToPortraitOf(other);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Portrait(), image);
  // The same pointer must come back, and the child count below confirms that no second glass was
  // added.
  EXPECT_EQ(CaptainShardGlass::AddToPortraitOf(other), first);
  EXPECT_EQ(rect.GetGameObject().ChildCount(), 1u);
}

TEST(CaptainShardGlassTest, NoPortraitAnEmptySpriteOrASubUnitPictureDrawsNoGlass) {
  // The image does have a sprite, so the glass is attached; it is the mesh that stays empty.
  Portrait zeroWide{{90, 135}, SpriteOf(0, 90)};
  EXPECT_TRUE(zeroWide.Glass().Mesh().vertices.empty());
  Portrait zeroHigh{{90, 135}, SpriteOf(60, 0)};
  EXPECT_TRUE(zeroHigh.Glass().Mesh().vertices.empty());
  // A very flat sprite fitted into a narrow box leaves under one unit of height.
  Portrait sliver{{90, 135}, SpriteOf(1000, 1)};
  // 1000 × 1 scaled by 0.09 to fit 90 wide is only 0.09 high.
  EXPECT_TRUE(sliver.Glass().Mesh().vertices.empty());
  Portrait gone{{90, 135}, SpriteOf(60, 90)};
  CaptainShardGlass& glass = gone.Glass();
  glass.SetPortrait(nullptr);
  EXPECT_TRUE(glass.Mesh().vertices.empty());
  Engine::UI::VertexHelper vertices;
  // One short side is enough to draw nothing, however tall the other is.
  CaptainShardGlass::Build(vertices, {0, 0, 0.5f, 200});
  EXPECT_EQ(vertices.VertexCount(), 0u);
}

}  // namespace
}  // namespace QuarnHalvane::UI
