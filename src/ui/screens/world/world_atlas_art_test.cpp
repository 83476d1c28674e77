/*
 * Checks the sprite layer at two levels: SpriteQuad's geometry directly, with plain numbers, and
 * the finished mesh through a small UI tree holding a view and its layer. The mesh tests set the
 * view's focus, markers or filter, force a rebuild and then recognise sprites by the texture
 * coordinates of their quads.
 */
#include "ui/screens/world/world_atlas_art.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"
#include "ui/kit/kit_resources.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;
using MarkerRef = WorldAtlasGraphic::MarkerRef;

// Sprite 0 is 365 × 348, so at width 100 it is about 95.34 high. Its bottom lies 23 % of that
// below y = 20, at about -1.93, and its sides run from -40 to 60.
TEST(WorldAtlasArtTest, ASpriteQuadStandsOnItsPointWithTheSheetsUvs) {
  std::array<Vector2, 4> corners;
  std::array<Vector2, 4> uvs;
  const Rect everywhere(-1000, -1000, 2000, 2000);
  ASSERT_TRUE(WorldAtlasArt::SpriteQuad(0, 100, {10, 20}, everywhere, corners, uvs));
  const float height = 100 * 348.0f / 365;
  const float bottom = 20 - 0.23f * height;
  const std::array<Vector2, 4> wantCorners = {
      Vector2{-40, bottom}, {-40, bottom + height}, {60, bottom + height}, {60, bottom}};
  const std::array<Vector2, 4> wantUvs = {
      Vector2{0, 1 - 348.0f / 1254}, {0, 1}, {365.0f / 1254, 1}, {365.0f / 1254, 1 - 348.0f / 1254}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i].x, wantCorners[i].x, 1e-4) << i;
    EXPECT_NEAR(corners[i].y, wantCorners[i].y, 1e-4) << i;
    EXPECT_NEAR(uvs[i].x, wantUvs[i].x, 1e-6) << i;
    EXPECT_NEAR(uvs[i].y, wantUvs[i].y, 1e-6) << i;
  }
  // An index off the sheet takes its last picture, measured from the sheet's top.
  ASSERT_TRUE(WorldAtlasArt::SpriteQuad(99, 50, {0, 0}, everywhere, corners, uvs));
  EXPECT_NEAR(uvs[0].x, 956.0f / 1254, 1e-6);
  EXPECT_NEAR(uvs[0].y, 1 - (936.0f + 318) / 1254, 1e-6);
  EXPECT_NEAR(uvs[2].y, 1 - 936.0f / 1254, 1e-6);

  struct Refused {
    const char* what;
    float size;
    Vector2 at;
  };
  constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
  // At x = -1200 the quad spans -1250 to -1150, left of the rect's edge at -1000. At y = 1100
  // sprite 3 is about 85.5 high and starts near 1080, above the top edge at 1000.
  for (const Refused& r :
       {Refused{"wholly left of the rect", 100, {-1200, 0}}, Refused{"wholly above it", 100, {0, 1100}},
        Refused{"no size", 0, {0, 0}}, Refused{"a NaN size", NaN, {0, 0}}, Refused{"a NaN point", 10, {NaN, 0}}})
    EXPECT_FALSE(WorldAtlasArt::SpriteQuad(3, r.size, r.at, everywhere, corners, uvs)) << r.what;
  // The quad spans -1099 to -999, so one unit of it reaches past the left edge.
  EXPECT_TRUE(WorldAtlasArt::SpriteQuad(0, 100, {-1049, 0}, everywhere, corners, uvs)) << "a sliver inside";
}

// A flat 300 × 300 view with the sprite layer over it and a sheet to draw from.
class WorldAtlasArtPaintTest : public ::testing::Test {
 protected:
  // The layer is a child of the view's rect and has the same size, so view points and layer points
  // coincide in these tests.
  WorldAtlasArtPaintTest() {
    sheet->texture = 4;
    sheet->textureSize = {1254, 1254};
    sheet->rect = {0, 0, 1254, 1254};
    Engine::UI::RectTransform& rect = ui.AddSized("WorldMap", {300, 300});
    view = rect.GetGameObject().AddComponent<WorldAtlasGraphic>();
    Engine::UI::RectTransform& layer = ui.AddSized("WorldArt", {300, 300}, &rect);
    art = layer.GetGameObject().AddComponent<WorldAtlasArt>();
    art->SetView(view);
  }
  // Call this before the first mesh is built with a view: the layer asks for its sheet once and
  // keeps a null answer.
  void UseSheet() {
    KitResources::SetLoader([this](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
      return path == WorldAtlasArt::SheetPath ? sheet : nullptr;
    });
  }
  // The quads drawn with the sprite's picture, by their bottom-left vertex.
  std::vector<Engine::UI::UIVertex> QuadsOf(int sprite) {
    // The tests change Markers and Filter in place without running the layer's Update, so the
    // rebuild has to be requested here.
    art->SetVerticesDirty();
    const Engine::UI::UIMesh& mesh = art->Mesh();
    std::vector<Engine::UI::UIVertex> found;
    // The left edge and the lower edge of a region together are unique among the 16 regions, so
    // this one corner identifies the picture.
    const float u = WorldAtlasArt::Regions[static_cast<size_t>(sprite)].x / WorldAtlasArt::SheetSize;
    const float v = 1 - WorldAtlasArt::Regions[static_cast<size_t>(sprite)].YMax() / WorldAtlasArt::SheetSize;
    // AddQuad emits four vertices per sprite, the bottom left first, hence the step of four.
    for (size_t i = 0; i + 3 < mesh.vertices.size(); i += 4)
      if (std::abs(mesh.vertices[i].uv.x - u) < 1e-6f && std::abs(mesh.vertices[i].uv.y - v) < 1e-6f)
        found.push_back(mesh.vertices[i]);
    return found;
  }
  // The default colour is black, so a sprite that comes out white shows that its marker's colour
  // was not used.
  MarkerRef Make(std::string kind, Vector2 at, int sprite, Color color = {0, 0, 0, 1}) {
    auto marker = std::make_shared<WorldAtlasGraphic::Marker>();
    marker->Kind = std::move(kind);
    marker->Position = at;
    marker->SpriteIndex = sprite;
    marker->Color = color;
    return marker;
  }

  Testing::UiTree ui{{390, 844}};
  std::shared_ptr<Engine::Sprite> sheet = std::make_shared<Engine::Sprite>();
  WorldAtlasGraphic* view = nullptr;
  WorldAtlasArt* art = nullptr;
};

TEST_F(WorldAtlasArtPaintTest, MarkersDrawTheirSpriteTintedByKind) {
  UseSheet();
  view->Focus(500, 500, 2);  // below the decorations' zoom
  view->Markers = {Make("centre", {500, 500}, 0), Make("npc", {520, 500}, 15, {0.5f, 0, 1, 1}),
                   Make("hq-site", {480, 500}, 3), Make("resource", {500, 520}, -1)};
  art->SetVerticesDirty();
  // Three quads of four vertices each; the resource marker has index -1 and is skipped.
  EXPECT_EQ(art->Mesh().vertices.size(), 12u) << "three sprites; no index, no sprite";
  EXPECT_EQ(art->MainTexture(), 4u);
  const std::vector<Engine::UI::UIVertex> centre = QuadsOf(0);
  ASSERT_EQ(centre.size(), 1u);
  EXPECT_EQ(centre[0].color, Color::White());
  // The focused point falls at x = 0, so a width of 32 puts the left edge at -16.
  EXPECT_NEAR(centre[0].position.x, -16, 1e-3) << "a centre is at least 32 wide";
  const std::vector<Engine::UI::UIVertex> creature = QuadsOf(15);
  ASSERT_EQ(creature.size(), 1u);
  // Red goes from 0.5 to 0.84, green from 0 to 0.68, and blue stays at 1.
  EXPECT_NEAR(creature[0].color.r, 1 - 0.5f * 0.32f, 1e-5);
  EXPECT_NEAR(creature[0].color.g, 1 - 0.32f, 1e-5);
  EXPECT_NEAR(creature[0].color.b, 1, 1e-5);
  // The marker stands 20 cells right of the focus, which is 12 units here; half of the minimum
  // width of 10 is then taken off.
  EXPECT_NEAR(creature[0].position.x, 12 - 5, 1e-3) << "at least 10 wide";
  const std::vector<Engine::UI::UIVertex> site = QuadsOf(3);
  ASSERT_EQ(site.size(), 1u);
  EXPECT_EQ(site[0].color, (Color{1, 1, 1, 0.65f}));

  // The filter hides the hq-site marker, while the centre is still drawn.
  view->Filter = "npc";
  EXPECT_EQ(QuadsOf(0).size(), 1u) << "the centre shows under every filter";
  EXPECT_TRUE(QuadsOf(3).empty());
}

TEST_F(WorldAtlasArtPaintTest, DecorationsKeepClearOfMarkersButNotOfSites) {
  UseSheet();
  view->Focus(80, 60, 10);  // the landmark decoration at (80, 60), sprite 14
  EXPECT_EQ(QuadsOf(14).size(), 1u);
  // The site stands 5 cells away, well within the clearance of 12, yet its kind is exempt.
  view->Markers = {Make("site", {85, 60}, -1)};
  EXPECT_EQ(QuadsOf(14).size(), 1u);
  // The same distance with an npc gives 25 < 144, so the decoration goes, although index -1 means
  // that the npc itself draws nothing.
  view->Markers = {Make("npc", {85, 60}, -1)};
  EXPECT_TRUE(QuadsOf(14).empty());
  // 12.5 cells squared is 156.25, which is not below 144.
  view->Markers = {Make("npc", {92.5f, 60}, -1)};
  EXPECT_EQ(QuadsOf(14).size(), 1u) << "12 cells away is clear";
  view->Focus(80, 60, 2.9f);
  EXPECT_TRUE(QuadsOf(14).empty()) << "no decorations below zoom 3";
}

TEST_F(WorldAtlasArtPaintTest, NothingWithoutASheetOrAView) {
  // Zoom 5 would allow decorations and the centre marker has a sprite, so an empty mesh can only
  // come from the missing sheet.
  view->Focus(500, 500, 5);
  view->Markers = {Make("centre", {500, 500}, 0)};
  art->SetVerticesDirty();
  EXPECT_TRUE(art->Mesh().vertices.empty());
  UseSheet();
  // Without a view the rebuild returns before it looks for the sheet.
  art->SetView(nullptr);
  art->SetVerticesDirty();
  EXPECT_TRUE(art->Mesh().vertices.empty());
}

}  // namespace
}  // namespace QuarnHalvane::UI
