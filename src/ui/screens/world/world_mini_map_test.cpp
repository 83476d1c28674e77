/*
 * Runs a mini-map against a real map view in a UI tree and looks at its output: the points
 * reported by taps, and the mesh, read back by colour. The fixture lays both out, and a helper
 * collects the centres of the quads in one colour, so a test can count or place shapes without
 * knowing their order. Changes to the view reach the mini-map through its own change check, which
 * the helper runs before it reads the mesh.
 */
#include "ui/screens/world/world_mini_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;
using Engine::Vector2;

// A 300 × 300 classic view and a mini-map of it in the screen's lower corner.
class WorldMiniMapTest : public ::testing::Test {
 protected:
  // The 104 square leaves 100 units inside the margins, so one normalised hundredth is one unit.
  // The closing frame lets layout and the first drawing happen before a test begins.
  WorldMiniMapTest() {
    Engine::UI::RectTransform& viewRect = ui.AddSized("WorldMap", {300, 300});
    viewRect.SetAnchoredPosition({0, 200});
    view = viewRect.GetGameObject().AddComponent<WorldAtlasGraphic>();
    rect = &ui.AddSized("MiniMap", {104, 104});
    rect->SetAnchoredPosition({0, -200});
    mini = rect->GetGameObject().AddComponent<WorldMiniMap>();
    mini->SetView(view);
    mini->Selected = [this](Vector2 point) { picked.push_back(point); };
    driver.Frame();
  }
  void AddMarker(const std::string& kind, Vector2 position) {
    auto marker = std::make_shared<WorldAtlasGraphic::Marker>();
    marker->Kind = kind;
    marker->Position = position;
    marker->Color = {0.2f, 0.9f, 0.4f, 1};
    view->Markers.push_back(marker);
    // Adding to Markers alone changes none of the values the mini-map compares; asking the view to
    // repaint is what it notices.
    view->MarkMeshDirty();
  }
  // The centres of the quads (four vertices each) drawn in the colour, in the mini-map's units.
  std::vector<Vector2> ShapesIn(Color color) {
    // Marks the mesh for rebuilding if the view changed, so that the mesh fetched next is not an
    // old one.
    mini->CheckForChange();
    const Engine::UI::UIMesh& mesh = mini->Mesh();
    std::vector<Vector2> centres;
    // Steps by four because boxes and diamonds alike are four vertices in one colour. A border
    // therefore counts as four shapes, not one. The colours are compared exactly, which works
    // since they are copied unchanged into the vertices.
    for (size_t i = 0; i + 3 < mesh.vertices.size(); i += 4) {
      const Color c = mesh.vertices[i].color;
      if (c.r != color.r || c.g != color.g || c.b != color.b || c.a != color.a) continue;
      Vector2 sum;
      for (size_t k = 0; k < 4; ++k) sum += mesh.vertices[i + k].position;
      centres.push_back(sum / 4);
    }
    return centres;
  }
  Engine::Rect Inner() const {
    const Engine::Rect own = rect->Rect();
    return {own.x + 2, own.y + 2, own.width - 4, own.height - 4};
  }

  // These repeat the drawing code's private constants and have to be changed along with them, or
  // the searches below find nothing.
  static constexpr Color FootprintFill{0.45f, 0.88f, 1, 0.16f};
  static constexpr Color ViewCentre{0.93f, 0.98f, 1, 1};
  static constexpr Color Stronghold{0.85f, 0.68f, 0.38f, 1};
  static constexpr Color SectorLine{0.42f, 0.69f, 0.77f, 0.12f};
  static constexpr Color Centre{1, 0.76f, 0.36f, 1};

  // Declared before the driver, which is built from its frames; members are initialised in this
  // order.
  Testing::UiTree ui{{390, 844}};
  Testing::UiDriver driver{ui.Frames()};
  WorldAtlasGraphic* view = nullptr;
  Engine::UI::RectTransform* rect = nullptr;
  WorldMiniMap* mini = nullptr;
  std::vector<Vector2> picked;
};

TEST_F(WorldMiniMapTest, ATapGivesTheMapPointWithTheMarginAsTheEdge) {
  const Engine::Rect own = rect->Rect();
  struct Case {
    const char* what;
    Vector2 local;
    Vector2 point;
  };
  // The corners are those of the inner rectangle. The two margin rows lie outside it and must give
  // the edge value, not a point beyond 0 or 999.
  const Case cases[] = {
      {"top left corner", {own.XMin() + 2, own.YMax() - 2}, {0, 0}},
      {"bottom right corner", {own.XMax() - 2, own.YMin() + 2}, {999, 999}},
      {"the left margin", {own.XMin() + 1, own.Center().y}, {0, 499.5f}},
      {"the bottom margin", {own.Center().x, own.YMin()}, {499.5f, 999}},
      {"the middle", own.Center(), {499.5f, 499.5f}},
  };
  for (const Case& c : cases) {
    picked.clear();
    driver.FingerDown(0, rect->LocalToScreenPoint(c.local));
    driver.FingerUp(0, rect->LocalToScreenPoint(c.local));
    ASSERT_EQ(picked.size(), 1u) << c.what;
    EXPECT_NEAR(picked[0].x, c.point.x, 0.5f) << c.what;
    EXPECT_NEAR(picked[0].y, c.point.y, 0.5f) << c.what;
  }
}

TEST_F(WorldMiniMapTest, AMapNoWiderThanItsMarginsIgnoresTapsAndDrawsNothing) {
  // 4 is exactly twice the margin, so the inner width is 0 although the height of 60 would do.
  rect->SetSizeDelta({4, 60});
  driver.Frame();
  driver.Click(rect->GetGameObject());
  EXPECT_TRUE(picked.empty());
  EXPECT_TRUE(mini->Mesh().vertices.empty());
}

TEST_F(WorldMiniMapTest, AThinFootprintDrawsNoBoxButTheCentreStill) {
  view->Focus(500, 500, 5);
  EXPECT_EQ(ShapesIn(FootprintFill).size(), 1u);
  // Makes the visible strip so narrow that its footprint falls below one unit of the mini-map,
  // which here is 10 map units. The first expectation proves that the box was there before.
  view->NavigationRect = [] { return Engine::Rect(-0.1f, -100, 0.2f, 200); };
  view->MarkMeshDirty();
  EXPECT_TRUE(ShapesIn(FootprintFill).empty());
  EXPECT_EQ(ShapesIn(ViewCentre).size(), 1u);
}

TEST_F(WorldMiniMapTest, TheThumbnailLeavesOutStrongholdsAndTheGrid) {
  // Two strongholds and one kind that the mini-map does not draw. Expanded, the count must be 2,
  // and the grid gives 7 upright and 7 level lines, 14 in all.
  AddMarker("fortress", {200, 200});
  AddMarker("signal", {700, 300});
  AddMarker("npc", {400, 400});
  for (bool expanded : {false, true}) {
    mini->SetExpanded(expanded);
    EXPECT_EQ(ShapesIn(Stronghold).size(), expanded ? 2u : 0u);
    EXPECT_EQ(ShapesIn(SectorLine).size(), expanded ? 14u : 0u);
  }
}

TEST_F(WorldMiniMapTest, AMarkerOffTheWorldSitsOnTheEdge) {
  // x of -50 clamps to 0, the left edge, and y of 1200 clamps to 1, which flips to the bottom. In
  // the second marker x clamps to the right edge while y of 500 stays in the middle.
  AddMarker("centre", {-50, 1200});
  AddMarker("centre", {1500, 500});
  const std::vector<Vector2> shown = ShapesIn(Centre);
  ASSERT_EQ(shown.size(), 2u);
  const Engine::Rect inner = Inner();
  EXPECT_NEAR(shown[0].x, inner.XMin(), 1e-3);
  EXPECT_NEAR(shown[0].y, inner.YMin(), 1e-3) << "y runs down the map, so beyond 1000 is the bottom";
  EXPECT_NEAR(shown[1].x, inner.XMax(), 1e-3);
  EXPECT_NEAR(shown[1].y, inner.Center().y, 1e-3);
}

TEST_F(WorldMiniMapTest, ItRebuildsOnlyWhenItsFiveNumbersMove) {
  // Uses up whatever the set-up left pending, so each row starts from a settled state.
  mini->CheckForChange();
  EXPECT_FALSE(mini->CheckForChange());
  struct Case {
    const char* what;
    std::function<void()> change;
    bool rebuilds;
  };
  // The filter row changes the view without a repaint request, and the mini-map must stay as it
  // is.
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"the filter alone, no repaint asked", [this] { view->Filter = "npc"; }, false},
      {"a pan", [this] { view->Focus(view->Centre().x + 30, view->Centre().y, 4); }, true},
      {"a zoom", [this] { view->Focus(view->Centre().x, view->Centre().y, 6); }, true},
      {"a repaint of the view", [this] { view->MarkMeshDirty(); }, true},
      {"its own size",
       [this] {
         rect->SetSizeDelta({120, 120});
       },
       true},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(mini->CheckForChange(), c.rebuilds) << c.what;
    // A change is reported once: the first check has stored the new values.
    EXPECT_FALSE(mini->CheckForChange()) << c.what;
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
