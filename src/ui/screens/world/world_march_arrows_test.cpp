/*
 * Drives a whole frontier view through frames and reads back the mesh the chevron layer leaves.
 * The fixture adds marches directly to the view's markers, and each look at the mesh runs one
 * frame first, so changes to a marker or to the view show up in the next look. Expected positions
 * come from projecting the route's ends with the view itself, which keeps the tests independent of
 * the camera's numbers. Frame count matters in the crawl test, because looking also advances the
 * clock.
 */
#include "ui/screens/world/world_march_arrows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_march_presentation.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;
using Engine::Vector2;
using MarkerRef = WorldAtlasGraphic::MarkerRef;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vector2 v) { return std::sqrt(Dot(v, v)); }

// A frontier view filling a phone screen, its stage ready, and the chevrons on their layer.
class WorldMarchArrowsTest : public ::testing::Test {
 protected:
  // The frames run before the layer is looked up. If it is not found, arrows stays null, which is
  // why the tests assert on it before use.
  WorldMarchArrowsTest() {
    view = ui.AddSized("WorldMap", {390, 844}).GetGameObject().AddComponent<WorldAtlasGraphic>();
    view->SetFrontierPresentation(true);
    driver.Frame();
    driver.Frame();
    view->Focus(500, 500, 10);
    Engine::GameObject* layer = view->GetGameObject().FindChild("WorldMarchArrows");
    arrows = layer ? layer->GetComponent<WorldMarchArrows>() : nullptr;
  }

  // With the fixture's clock at 100, a march that moves from 0 and ends at 1e9 is under way by
  // default. The marker is returned so that a test can alter it before the next frame.
  MarkerRef Add(Vector2 from, Vector2 to, bool own = true, std::string phase = "outbound", std::string tag = "") {
    auto march = std::make_shared<WorldMarchPresentation>();
    march->From = from;
    march->To = to;
    march->StartsAt = 0;
    march->MovesAt = 0;
    march->EndsAt = 1e9;
    march->Phase = std::move(phase);
    march->Own = own;
    // Captures the fixture, so the march must not be asked for its time after the fixture is gone.
    march->Clock = [this] { return now; };
    auto marker = std::make_shared<WorldAtlasGraphic::Marker>();
    marker->Kind = "test-fleet";
    marker->Tag = std::move(tag);
    marker->Position = to;
    marker->March = march;
    view->Markers.push_back(marker);
    return marker;
  }
  double Time() { return ui.Frames().GetRuntime().Time().UnscaledTime(); }
  // The mesh as the frame left it: each chevron is two strokes of four corners.
  const std::vector<Engine::UI::UIVertex>& Drawn() {
    // Returns the live mesh, not a copy: the next call rebuilds it, so a size or position needed
    // later has to be saved first.
    driver.Frame();
    return arrows->Mesh().vertices;
  }
  // The tips of the chevrons, where each chevron's two strokes meet.
  std::vector<Vector2> Tips() {
    std::vector<Vector2> tips;
    const auto& vertices = Drawn();
    // Corners 2 and 3 are the far end of the first stroke, which is the tip, so their midpoint
    // lies exactly on it.
    for (size_t i = 0; i + 8 <= vertices.size(); i += 8)
      tips.push_back((vertices[i + 2].position + vertices[i + 3].position) / 2);
    return tips;
  }

  // Declared ahead of the driver, which is initialised from its frames.
  Testing::UiTree ui{{390, 844}};
  Testing::UiDriver driver{ui.Frames()};
  WorldAtlasGraphic* view = nullptr;
  WorldMarchArrows* arrows = nullptr;
  double now = 100;
};

TEST_F(WorldMarchArrowsTest, ChevronsStandEveryEighteenUnitsAlongTheRouteAndTakeNoTaps) {
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(arrows->View(), view);
  EXPECT_FALSE(arrows->RaycastTarget());
  EXPECT_TRUE(Drawn().empty()) << "no marches, no chevrons";

  const MarkerRef marker = Add({470, 520}, {530, 470});
  // Far beyond the clock's 100, so the crawl offset is 0 and tips fall on exact multiples of 18.
  marker->March->MovesAt = 1e8;  // preparing: standing chevrons
  const Vector2 a = view->MapPoint(470, 520);
  const Vector2 b = view->MapPoint(530, 470);
  const Vector2 u = (b - a) / Length(b - a);
  const Vector2 n{-u.y, u.x};
  const auto& vertices = Drawn();
  ASSERT_EQ(vertices.size() % 8, 0u);
  // The end itself carries no chevron: a route 100 long has five, at 18 to 90, and one exactly 90
  // long has four, at 18 to 72.
  const size_t chevrons = vertices.size() / 8;
  // The whole route is on screen: from the first multiple of 18 past 4 to its end.
  EXPECT_EQ(chevrons, static_cast<size_t>(std::ceil(Length(b - a) / 18)) - 1) << Length(b - a);
  for (size_t c = 0; c < chevrons; ++c) {
    const Engine::UI::UIVertex* v = &vertices[c * 8];
    const Vector2 tip = (v[2].position + v[3].position) / 2;
    const float along = Dot(tip - a, u);
    EXPECT_NEAR(along, 18.0f * static_cast<float>(c + 1), 1e-2f) << c;
    EXPECT_NEAR(Dot(tip - a, n), 0, 1e-2f) << c << ": on the route";
    // The arms reach 4 back and 3 out on either side, strokes 1.6 wide.
    EXPECT_NEAR(Length((v[0].position + v[1].position) / 2 - (tip - u * 4 + n * 3)), 0, 1e-3f) << c;
    // The second stroke runs from the tip outwards, so here the arm's end is at corners 6 and 7,
    // while in the first stroke it is at 0 and 1.
    EXPECT_NEAR(Length((v[6].position + v[7].position) / 2 - (tip - u * 4 - n * 3)), 0, 1e-3f) << c;
    for (size_t stroke : {0u, 4u}) {
      EXPECT_NEAR(Length(v[stroke + 1].position - v[stroke].position), 1.6f, 1e-3f) << c;
      EXPECT_NEAR(Length(v[stroke + 2].position - v[stroke + 3].position), 1.6f, 1e-3f) << c;
    }
  }
  // Two triangles per stroke share the diagonal from corner 0 to corner 2.
  const std::vector<uint32_t>& indices = arrows->Mesh().indices;
  ASSERT_GE(indices.size(), 6u);
  EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.begin() + 6), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(WorldMarchArrowsTest, AMovingMarchsChevronsCrawlNineUnitsASecondAndAWaitingOnesStandStill) {
  ASSERT_NE(arrows, nullptr);
  const MarkerRef marker = Add({470, 500}, {530, 500});
  const Vector2 a = view->MapPoint(470, 500);
  const Vector2 b = view->MapPoint(530, 500);
  const Vector2 u = (b - a) / Length(b - a);
  // Each call runs a frame and so moves the clock on; -1 stands for an empty mesh.
  const auto firstAlong = [&] {
    const std::vector<Vector2> tips = Tips();
    return tips.empty() ? -1.0f : Dot(tips.front() - a, u);
  };
  // Reads the clock without running a frame, so it matches the mesh of the latest look.
  const auto offset = [&] { return static_cast<float>(std::fmod(9 * Time(), 18.0)); };
  const float before = firstAlong();
  const double then = Time();
  EXPECT_NEAR(std::fmod(before, 18.0f), offset(), 1e-2f);
  for (int i = 0; i < 9; ++i) driver.Frame();
  const float later = firstAlong();  // ten frames of 0.05 s on
  ASSERT_NEAR(Time() - then, 0.5, 1e-9);
  // The added 18 covers a wrap in between: from 33 to 19.5 the difference is -13.5, which becomes
  // 4.5.
  EXPECT_NEAR(std::fmod(later - before + 18, 18.0f), 4.5f, 1e-2f) << "9 units a second";

  marker->March->MovesAt = 1e8;
  EXPECT_NEAR(firstAlong(), 18, 1e-2f) << "a march that waits to move shows still chevrons";
  // With the frame of the next look that is 0.4 s, in which a moving march would have crawled 3.6
  // units.
  for (int i = 0; i < 7; ++i) driver.Frame();
  EXPECT_NEAR(firstAlong(), 18, 1e-2f);
}

TEST_F(WorldMarchArrowsTest, OwnAndHighlightedTravellingRoutesOnlyInTheirColours) {
  ASSERT_NE(arrows, nullptr);
  struct Case {
    const char* what;
    bool own;
    bool highlighted;
    const char* phase;
    const char* tag;
    const char* kind;
    Vector2 to;
    bool drawn;
    Color colour;
  };
  // A filler for the cases that expect an empty mesh, where there is no vertex to compare it with.
  const Color none{};
  const Case cases[] = {
      {"own outbound", true, false, "outbound", "", "test-fleet", {530, 470}, true, {0.33f, 0.88f, 1, 0.85f}},
      {"own returning", true, false, "returning", "", "test-fleet", {530, 470}, true, {1, 0.74f, 0.28f, 0.85f}},
      {"an incoming attack",
       false,
       true,
       "outbound",
       "pvp:incoming:c7",
       "test-fleet",
       {530, 470},
       true,
       {1, 0.32f, 0.22f, 0.85f}},
      {"another's highlighted", false, true, "returning", "", "test-fleet", {530, 470}, true, {1, 0.74f, 0.28f, 0.85f}},
      {"another's", false, false, "outbound", "", "test-fleet", {530, 470}, false, none},
      {"own, gathering", true, false, "gathering", "", "test-fleet", {530, 470}, false, none},
      {"own, waiting for a rally", true, true, "rally-wait", "", "test-fleet", {530, 470}, false, none},
      {"hidden by the filter", true, false, "outbound", "", "site", {530, 470}, false, none},
      {"shorter than 4 units", true, false, "outbound", "", "test-fleet", {470.2f, 500}, false, none},
      {"an end that is not a number",
       true,
       false,
       "outbound",
       "",
       "test-fleet",
       {std::numeric_limits<float>::quiet_NaN(), 500},
       false,
       none},
  };
  for (const Case& c : cases) {
    view->Markers.clear();
    // The highlight is a reference to one marker, and each case adds a new one, so the old
    // reference is dropped here and set again only after the marker exists.
    view->Highlighted = nullptr;
    const MarkerRef marker = Add({470, 500}, c.to, c.own, c.phase, c.tag);
    marker->Kind = c.kind;
    if (c.highlighted) view->Highlighted = marker;
    const auto& vertices = Drawn();
    EXPECT_EQ(!vertices.empty(), c.drawn) << c.what;
    for (const Engine::UI::UIVertex& vertex : vertices) {
      ASSERT_EQ(vertex.color, c.colour) << c.what;
      ASSERT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y)) << c.what;
    }
  }
}

TEST_F(WorldMarchArrowsTest, OnlyTheFirstSixteenLongEnoughRoutesGetChevrons) {
  ASSERT_NE(arrows, nullptr);
  Add({470, 520}, {530, 470});
  // A size saved by value, since the later looks overwrite the mesh.
  const size_t one = Drawn().size();
  ASSERT_GT(one, 0u);
  view->Markers.clear();
  // Another's route and routes too short to draw come first and take no place among the sixteen.
  Add({470, 520}, {530, 470}, false);
  // A tenth of a cell projects to less than 4 view units, so these are passed over before they are
  // counted.
  for (int i = 0; i < 3; ++i) Add({500, 500}, {500.1f, 500});
  // Four more than the limit, so the last four must add nothing to the mesh.
  for (int i = 0; i < 20; ++i) Add({470, 520}, {530, 470});
  EXPECT_EQ(Drawn().size(), 16 * one);
}

TEST_F(WorldMarchArrowsTest, ChevronsOnlyInsideTheViewAlongARouteFarLongerThanIt) {
  ASSERT_NE(arrows, nullptr);
  // Across the whole world: only the part over the view is walked, and only its tips inside drawn.
  Add({0, 500}, {1000, 500});
  const Engine::Rect r = arrows->GetRectTransform()->Rect();
  const std::vector<Vector2> tips = Tips();
  ASSERT_FALSE(tips.empty());
  for (Vector2 tip : tips) {
    EXPECT_GE(tip.x, r.XMin());
    EXPECT_LT(tip.x, r.XMax());
  }
  const float diagonal = Length(r.Size());
  // The walked stretch is at most two diagonals long. On the 390 by 844 screen the diagonal is
  // about 930, which allows some 104 tips.
  EXPECT_LE(static_cast<float>(tips.size()), 2 * diagonal / 18 + 1);
}

TEST_F(WorldMarchArrowsTest, NothingWithoutAView) {
  ASSERT_NE(arrows, nullptr);
  Add({470, 520}, {530, 470});
  // Shows that the route does draw, so the empty mesh below can only come from the view being
  // taken away.
  ASSERT_FALSE(Drawn().empty());
  arrows->SetView(nullptr);
  EXPECT_TRUE(Drawn().empty());
}

}  // namespace
}  // namespace QuarnHalvane::UI
