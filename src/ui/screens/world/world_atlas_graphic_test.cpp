/*
 * Drives a 300-unit square map view with simulated fingers, wheel and frames, and checks the
 * centre, zoom, selection, mesh and child layers that result. The fixture builds a small UI tree,
 * hooks the view's two callbacks to `selected` and `empty`, and runs one frame before a test
 * starts. Gesture tests mostly give points in the view's local units: Screen turns them into
 * screen points for the driver, and GroundUnder reads which map cell lies there. Cases of one test
 * share the view and whatever state the case before left in it. The last test needs no view and
 * checks a marker's position along a march.
 */
#include "ui/screens/world/world_atlas_graphic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_input.h"
#include "engine/text/deterministic_random.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/screens/world/world_march_presentation.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Vector2;
using Marker = WorldAtlasGraphic::Marker;
using MarkerRef = WorldAtlasGraphic::MarkerRef;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Each call makes a new object, so comparing two MarkerRefs compares identity: markers with the
// same kind, tag and position are still unequal. The selection tests rely on this.
MarkerRef MakeMarker(std::string kind, Vector2 position, std::string tag = {}) {
  auto marker = std::make_shared<Marker>();
  marker->Kind = std::move(kind);
  marker->Position = position;
  marker->Tag = std::move(tag);
  marker->Color = {0.9f, 0.4f, 0.3f, 1};
  return marker;
}

// A 300 × 300 view in the middle of a phone screen, with what it reported.
class WorldAtlasGraphicTest : public ::testing::Test {
 protected:
  WorldAtlasGraphicTest() {
    rect = &ui.AddSized("WorldMap", {300, 300});
    view = rect->GetGameObject().AddComponent<WorldAtlasGraphic>();
    view->Selected = [this](const MarkerRef& marker) { selected.push_back(marker); };
    view->EmptySelected = [this] { ++empty; };
    driver.Frame();
  }
  Vector2 Screen(Vector2 local) const { return rect->LocalToScreenPoint(local); }
  Vector2 GroundUnder(Vector2 local) const { return view->GroundPoint(local); }
  void Tap(Vector2 local, int finger = 0) {
    driver.FingerDown(finger, Screen(local));
    driver.FingerUp(finger, Screen(local));
  }
  // A chrome panel over the view's left third.
  void AddChrome() {
    // The panel covers local x from -150 to -50, so a press at -110 lands on it and one at -20
    // lands on the map.
    Engine::UI::RectTransform& chrome = ui.AddSized("Chrome", {100, 300});
    chrome.SetAnchoredPosition({-100, 0});
    chrome.GetGameObject().AddComponent<Engine::UI::Image>();
    driver.Frame();
  }

  Testing::UiTree ui{{390, 844}};
  // Built from `ui`, so it must stay declared after it: members are initialised in declaration
  // order.
  Testing::UiDriver driver{ui.Frames()};
  Engine::UI::RectTransform* rect = nullptr;
  WorldAtlasGraphic* view = nullptr;
  std::vector<MarkerRef> selected;
  int empty = 0;
};

// Each axis and the zoom are judged on their own: one bad value is dropped and the others still
// apply. From centre (450, 460), Focus(NaN, 540, 10) keeps x at 450 and moves y to 540.
TEST_F(WorldAtlasGraphicTest, FocusClampsTheZoomAndKeepsWhatIsNotFinite) {
  struct Case {
    const char* what;
    bool frontier;
    float x, y, zoom;
    Vector2 centre;
    float expectedZoom;
  };
  const Case cases[] = {
      {"a NaN zoom keeps the zoom and still moves", false, 420, 560, NaN, {420, 560}, 10},
      {"frontier zoom tops at 30", true, 500, 500, 50, {500, 500}, 30},
      {"classic zoom bottoms at 1", false, 500, 500, 0.5f, {500, 500}, 1},
      {"a NaN x keeps that axis", false, NaN, 540, 10, {450, 540}, 10},
      {"an infinite y keeps that axis", false, 480, std::numeric_limits<float>::infinity(), 10, {480, 460}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->SetFrontierPresentation(c.frontier);
    view->Focus(450, 460, 10);
    view->Focus(c.x, c.y, c.zoom);
    EXPECT_FLOAT_EQ(view->Zoom(), c.expectedZoom);
    EXPECT_NEAR(view->Centre().x, c.centre.x, 1e-3);
    EXPECT_NEAR(view->Centre().y, c.centre.y, 1e-3);
  }
}

// A square view shows 1000 / zoom cells each way, so the centre must stay half of that from every
// edge. Zoom 2 shows 500 cells and allows 250 to 750, so (100, 900) becomes (250, 750). Zoom 4
// allows 125 to 875, so (600, 400) is left alone.
TEST_F(WorldAtlasGraphicTest, ClassicCentreKeepsTheWorldOverTheView) {
  struct Case {
    float zoom;
    Vector2 asked, centre;
  };
  // At zoom 1 the whole world fills the square view, so the centre cannot move at all.
  for (const Case& c : {Case{1, {100, 900}, {500, 500}}, Case{2, {100, 900}, {250, 750}},
                        Case{4, {990, 10}, {875, 125}}, Case{4, {600, 400}, {600, 400}}}) {
    view->Focus(c.asked.x, c.asked.y, c.zoom);
    EXPECT_NEAR(view->Centre().x, c.centre.x, 1e-3) << "zoom " << c.zoom;
    EXPECT_NEAR(view->Centre().y, c.centre.y, 1e-3) << "zoom " << c.zoom;
  }
}

// The frontier may show ground outside the 1000-cell world, up to 35 % of what that axis shows and
// at most 64 cells. The cap takes over once an axis shows more than about 183 cells, since 0.35 ×
// 183 is just over 64.
TEST_F(WorldAtlasGraphicTest, FrontierShowsAtMostTheBorderRevealBeyondTheEdge) {
  view->SetFrontierPresentation(true);
  for (float zoom : {6.0f, 30.0f})
    for (float edge : {-200.0f, 1200.0f}) {
      view->Focus(edge, edge, zoom);
      const Engine::Rect footprint = view->GroundFootprint();
      for (int axis = 0; axis < 2; ++axis) {
        const float extent = footprint.Size()[axis];
        const float reveal = std::min(0.35f * extent, 64.0f);
        const float seen = edge < 0 ? footprint.Min()[axis] : footprint.Max()[axis];
        EXPECT_NEAR(seen, edge < 0 ? -reveal : 1000 + reveal, 1e-2) << "zoom " << zoom << " axis " << axis;
      }
    }
  view->Focus(0, 0, 6);
  // At zoom 6 the rows (foreshortened by the pitch) reveal the full 64 cells, the columns 35 %.
  EXPECT_NEAR(view->GroundFootprint().YMin(), -64, 1e-2);
  EXPECT_GT(view->GroundFootprint().XMin(), -64);
}

// At zoom 5 a cell is 1.5 units wide, so the drag covers 40 columns and 20 rows. The cell first
// under the finger must still be under it at the end, and the lift must pick nothing although a
// marker lay under the press.
TEST_F(WorldAtlasGraphicTest, TheGroundFollowsTheFingerAndADragSelectsNothing) {
  view->Markers = {MakeMarker("npc", {500, 500})};
  view->Focus(500, 500, 5);
  const Vector2 start = GroundUnder({0, 0});
  driver.FingerDrag(0, Screen({0, 0}), Screen({60, -30}), 6);
  EXPECT_NEAR(GroundUnder({60, -30}).x, start.x, 1e-2);
  EXPECT_NEAR(GroundUnder({60, -30}).y, start.y, 1e-2);
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(empty, 0);
}

// The first finger starts a pan and the second cancels it. Later moves of the first finger must
// leave the centre exactly where it was, even after the second has lifted, and the final lift must
// not count as a tap.
TEST_F(WorldAtlasGraphicTest, ASecondFingerStopsThePanAndTheTapUntilBothLift) {
  view->Focus(500, 500, 5);
  driver.FingerDown(0, Screen({0, 0}));
  driver.FingerMove(0, Screen({20, 0}));
  const Vector2 before = view->Centre();
  driver.FingerDown(1, Screen({-60, 40}));
  driver.FingerMove(0, Screen({60, 0}));
  driver.FingerMove(0, Screen({90, 0}));
  EXPECT_EQ(view->Centre(), before);
  driver.FingerUp(1, Screen({-60, 40}));
  driver.FingerMove(0, Screen({120, 0}));
  EXPECT_EQ(view->Centre(), before) << "a pan cancelled by a second finger does not resume";
  driver.FingerUp(0, Screen({120, 0}));
  EXPECT_EQ(empty, 0);
  Tap({10, 10});
  EXPECT_EQ(empty, 1) << "the next press taps again";
}

// At zoom 10 a cell is 3 units wide, so the 20-unit move before the interruption shifts the centre
// by 20 / 3 cells to about 493.33. The 40 units after it must add nothing; if they counted, the
// last two cases would end at 480.
TEST_F(WorldAtlasGraphicTest, AChangeOfViewEndsADragUntilTheFingerLifts) {
  struct Case {
    const char* what;
    std::function<void()> end;
    float centre;  // after the end, before the rest of the drag
  };
  const Case cases[] = {
      {"a focus", [this] { view->Focus(480, 500, 10); }, 480},
      {"the app losing focus", [this] { ui.Frames().GetRuntime().BroadcastApplicationFocus(false); }, 500 - 20.0f / 3},
      {"the view switched off and on",
       [this] {
         view->SetEnabled(false);
         view->SetEnabled(true);
       },
       500 - 20.0f / 3},
  };
  for (bool frontier : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(frontier ? "frontier, " : "classic, ") + c.what);
      view->SetFrontierPresentation(frontier);
      driver.Frame();
      view->Focus(500, 500, 10);
      driver.FingerDown(0, Screen({0, 0}));
      driver.FingerMove(0, Screen({20, 0}));
      c.end();
      driver.FingerMove(0, Screen({60, 0}));
      EXPECT_NEAR(view->Centre().x, c.centre, 1e-3) << "the rest of that drag moves nothing";
      driver.FingerUp(0, Screen({60, 0}));
      const float before = view->Centre().x;
      driver.FingerDrag(0, Screen({0, 0}), Screen({60, 0}), 6);
      EXPECT_NEAR(view->Centre().x, before - 20, 1e-2) << "the next drag pans again";
    }
}

// In the first two cases the fingers start 60 units apart and end 140 apart, and only the frontier
// may answer with a zoom. The 10.5 threshold tells a real zoom from the starting 10 without fixing
// the exact gain.
TEST_F(WorldAtlasGraphicTest, PinchZoomsOnlyTheFrontierAndNeverFromChrome) {
  AddChrome();
  struct Case {
    const char* what;
    bool frontier;
    bool firstOnChrome;
    bool zooms;
  };
  for (const Case& c : {Case{"frontier pinch", true, false, true}, Case{"classic pinch", false, false, false},
                        Case{"frontier pinch begun on chrome", true, true, false}}) {
    SCOPED_TRACE(c.what);
    view->SetFrontierPresentation(c.frontier);
    driver.Frame();  // the frontier's first frame refocuses on its new rect
    view->Focus(500, 500, 10);
    driver.FingerDown(0, Screen({c.firstOnChrome ? -110.0f : -20.0f, 0}));
    driver.FingerDown(1, Screen({40, 0}));
    for (int step = 1; step <= 4; ++step) driver.FingerMove(1, Screen({40.0f + 20 * step, 0}));
    if (c.firstOnChrome) {
      // Lifting the chrome finger alone does not free the pinch: every finger must lift.
      driver.FingerUp(0, Screen({-110, 0}));
      // This finger starts on the map and widens its distance to finger 1 from 140 to 185 units,
      // which would zoom if the pinch were free again.
      driver.FingerDown(2, Screen({-20, 0}));
      for (int step = 1; step <= 3; ++step) driver.FingerMove(2, Screen({-20.0f - 15 * step, 0}));
    }
    for (int frame = 0; frame < 10; ++frame) driver.Frame();
    EXPECT_EQ(view->Zoom() > 10.5f, c.zooms) << view->Zoom();
    // All three ids are lifted in every case, whichever were pressed, so that the next case begins
    // with no finger down.
    driver.FingerUp(0, Screen({-20, 0}));
    driver.FingerUp(1, Screen({120, 0}));
    driver.FingerUp(2, Screen({-65, 0}));
    driver.Frame();
  }
  // Once every finger is up, a pinch on the map zooms again.
  view->SetFrontierPresentation(true);
  view->Focus(500, 500, 10);
  driver.FingerDown(0, Screen({-20, 0}));
  driver.FingerDown(1, Screen({40, 0}));
  driver.FingerMove(1, Screen({100, 0}));
  for (int frame = 0; frame < 10; ++frame) driver.Frame();
  EXPECT_GT(view->Zoom(), 10.5f);
}

TEST_F(WorldAtlasGraphicTest, AnEmptyTapZoomsInOnlyFromFarOut) {
  struct Case {
    float zoom;
    float expectedZoom;
    bool moves;
  };
  for (const Case& c : {Case{6.5f, 8, true}, Case{7, 7, false}}) {
    view->Focus(500, 500, c.zoom);
    // Read before the tap, which may move the view: the cell under the finger now is the expected
    // new centre.
    const Vector2 tapped = GroundUnder({30, -45});
    const int before = empty;
    Tap({30, -45});
    EXPECT_EQ(empty, before + 1);
    EXPECT_FLOAT_EQ(view->Zoom(), c.expectedZoom);
    const Vector2 expected = c.moves ? tapped : Vector2{500, 500};
    EXPECT_NEAR(view->Centre().x, expected.x, 1e-2) << "zoom " << c.zoom;
    EXPECT_NEAR(view->Centre().y, expected.y, 1e-2) << "zoom " << c.zoom;
  }
}

// At zoom 10 the station is 1.5 units from the tap, the npc and the facility 6 and the resource
// 15. The water lies exactly under the tap but is passed over, so the station wins. Under the npc
// filter only the npc is left to pick.
TEST_F(WorldAtlasGraphicTest, ATapPicksTheNearestShownMarkerAndATieTheEarlier) {
  view->Focus(500, 500, 10);  // 3 units a cell
  const MarkerRef far = MakeMarker("resource", {505, 500});
  const MarkerRef left = MakeMarker("npc", {498, 500});
  const MarkerRef right = MakeMarker("facility", {502, 500});
  const MarkerRef water = MakeMarker("water", {500, 500});
  const MarkerRef filtered = MakeMarker("station", {500.5f, 500});
  view->Markers = {far, water, left, right, filtered};
  view->Filter = "all";
  Tap({0, 0});
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected.back(), filtered);
  view->Filter = "npc";  // the station is no longer shown, and the water never picks
  Tap({0, 0});
  EXPECT_EQ(selected.back(), left);
  view->Filter = "all";
  view->Markers = {far, water, right, left};
  Tap({0, 0});
  EXPECT_EQ(selected.back(), right) << "an equal distance keeps the earlier marker";
  EXPECT_EQ(view->Highlighted, right);
}

// A rebuild replaces the marker objects, so the highlighted one must be matched again by tag and
// kind, and becomes null when nothing matches. An empty tag matches nothing, even though the old
// and the new marker both have it.
TEST_F(WorldAtlasGraphicTest, TheSelectionFollowsTagAndKindAcrossRebuilds) {
  struct Case {
    const char* what;
    std::string tag;
    std::string newKind;
    bool follows;
  };
  for (const Case& c :
       {Case{"same tag and kind", "colony:4", "bot", true},
        Case{"same tag, other kind", "colony:4", "test-player", false}, Case{"no tag", "", "bot", false}}) {
    SCOPED_TRACE(c.what);
    const MarkerRef old = MakeMarker("bot", {300, 300}, c.tag);
    view->Markers = {MakeMarker("bot", {10, 10}, "colony:1"), old};
    view->Highlighted = old;
    const MarkerRef renewed = MakeMarker(c.newKind, {320, 300}, c.tag);
    view->Markers = {MakeMarker("bot", {10, 10}, "colony:1"), renewed};
    view->RefreshSelection208();
    EXPECT_EQ(view->Highlighted, c.follows ? renewed : nullptr);
  }
}

// A filter can cover several kinds, as facility covers node and signal, while home and centre pass
// filters that name another kind. In the frontier a site needs both the site filter and enough
// zoom: hidden at 6, shown at 7, and hidden under all even at 8.
TEST_F(WorldAtlasGraphicTest, TheFilterShowsItsKindsAndAlwaysHomeAndCentre) {
  struct Case {
    bool frontier;
    float zoom;
    const char* filter;
    const char* kind;
    bool visible;
  };
  const Case cases[] = {
      {false, 5, "all", "temple", true},      {false, 5, "facility", "node", true},
      {false, 5, "facility", "signal", true}, {false, 5, "facility", "npc", false},
      {false, 5, "npc", "home", true},        {false, 5, "resource", "centre", true},
      {false, 5, "site", "hq-site", true},    {false, 5, "npc", "resource", false},
      {true, 6, "site", "site", false},       {true, 7, "site", "site", true},
      {true, 8, "all", "site", false},        {true, 8, "site", "hq-site", true},
  };
  for (const Case& c : cases) {
    view->SetFrontierPresentation(c.frontier);
    view->Focus(500, 500, c.zoom);
    view->Filter = c.filter;
    EXPECT_EQ(view->Visible(*MakeMarker(c.kind, {500, 500})), c.visible)
        << c.filter << " / " << c.kind << " at " << c.zoom << (c.frontier ? " frontier" : " classic");
  }
}

// An npc appears somewhere between zoom 1.5 and 2, a site between 2.5 and 3. At zoom 5 the view
// spans 200 cells, 400 to 600 on each axis, so the fortress at 900 is outside and adds nothing.
TEST_F(WorldAtlasGraphicTest, TheClassicMeshDrawsOnlyShownMarkersInsideTheView) {
  struct Case {
    const char* kind;
    float zoom;
    const char* filter;
    Vector2 position;
    bool drawn;
  };
  const Case cases[] = {
      {"npc", 1.5f, "all", {500, 500}, false},   {"npc", 2, "all", {500, 500}, true},
      {"site", 2.5f, "all", {500, 500}, false},  {"site", 3, "all", {500, 500}, true},
      {"resource", 5, "npc", {500, 500}, false}, {"home", 5, "npc", {500, 500}, true},
      {"water", 5, "all", {500, 500}, true},     {"fortress", 5, "all", {900, 900}, false},
  };
  for (const Case& c : cases) {
    view->Focus(500, 500, c.zoom);
    view->Filter = c.filter;
    view->Markers.clear();
    view->MarkMeshDirty();
    // The mesh may hold more than markers, so the vertices without any marker are counted first
    // and only growth proves that one was drawn.
    const size_t bare = view->Mesh().vertices.size();
    view->Markers = {MakeMarker(c.kind, c.position)};
    view->MarkMeshDirty();
    EXPECT_EQ(view->Mesh().vertices.size() > bare, c.drawn) << c.kind << " at zoom " << c.zoom;
  }
  view->SetFrontierPresentation(true);
  EXPECT_TRUE(view->Mesh().vertices.empty()) << "the frontier layers draw, not the view";
}

// Ten notches at once count as four of 0.14 each: the zoom ends at 5 × e^0.56, about 8.75, where
// all ten would give about 20.3.
TEST_F(WorldAtlasGraphicTest, TenNotchesZoomLikeFourAndTheGroundStaysUnderThePointer) {
  view->Focus(500, 500, 5);
  const Vector2 pointer{40, 30};
  const Vector2 ground = GroundUnder(pointer);
  driver.Wheel(Screen(pointer), 10);
  // The check runs before each frame, so the cell under the pointer must hold during the whole
  // glide and not just at its end.
  for (int frame = 0; frame < 30; ++frame) {
    EXPECT_NEAR(GroundUnder(pointer).x, ground.x, 0.02) << "frame " << frame;
    EXPECT_NEAR(GroundUnder(pointer).y, ground.y, 0.02) << "frame " << frame;
    driver.Frame();
  }
  EXPECT_NEAR(view->Zoom(), 5 * std::exp(0.56f), 1e-3);
}

// Two frames run so that a layer made again on the second one would raise the child count above
// five.
TEST_F(WorldAtlasGraphicTest, FrontierLayersAreMadeOnceInDrawingOrder) {
  view->SetFrontierPresentation(true);
  driver.Frame();
  driver.Frame();
  const Engine::GameObject& object = view->GetGameObject();
  ASSERT_EQ(object.ChildCount(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(object.Child(i)->Name(), WorldAtlasGraphic::FrontierLayers[i]);
}

// Sends 400 random actions from a fixed seed, so a failure repeats at the same step. No order is
// imposed: a finger can move or lift without a press, and the presentation can change in the
// middle of a gesture.
TEST_F(WorldAtlasGraphicTest, AnyGestureLeavesAFiniteCentreAndAZoomInRange) {
  AddChrome();
  Engine::DeterministicRandom random(54);
  const float odd[] = {NaN, std::numeric_limits<float>::infinity(), -1e30f, 0, 1e30f};
  for (int step = 0; step < 400; ++step) {
    if (step % 100 == 0) view->SetFrontierPresentation(!view->FrontierPresentation());
    const int finger = random.NextInt(3);
    // The view covers x 45 to 345 and y 272 to 572 on the 390 × 844 screen, so points land inside
    // it, beside it and slightly off the screen.
    const Vector2 at{static_cast<float>(random.NextInt(-40, 430)), static_cast<float>(random.NextInt(200, 650))};
    switch (random.NextInt(7)) {
      case 0:
        driver.FingerDown(finger, at);
        break;
      case 1:
        driver.FingerMove(finger, at);
        break;
      case 2:
        driver.FingerUp(finger, at);
        break;
      case 3:
        driver.Wheel(at, static_cast<float>(random.NextInt(-40, 41)) / 3);
        break;
      case 4:
        driver.Click(view->GetGameObject());
        break;
      case 5:
        view->Focus(odd[random.NextInt(5)], odd[random.NextInt(5)], odd[random.NextInt(5)]);
        break;
      default:
        view->ChangeZoom(odd[random.NextInt(5)]);
        break;
    }
    const float low =
        view->FrontierPresentation() ? WorldAtlasGraphic::FrontierMinZoom : WorldAtlasGraphic::ClassicMinZoom;
    const float high =
        view->FrontierPresentation() ? WorldAtlasGraphic::FrontierMaxZoom : WorldAtlasGraphic::ClassicMaxZoom;
    ASSERT_TRUE(std::isfinite(view->Centre().x) && std::isfinite(view->Centre().y)) << "step " << step;
    // Written as comparisons that must hold, so a NaN zoom fails too.
    ASSERT_TRUE(view->Zoom() >= low && view->Zoom() <= high) << "step " << step << " zoom " << view->Zoom();
  }
}

// A march glides between updates: every layer reads the marker's presented position, which is
// the march's, and bad times or points from the shared world never give a NaN.
TEST(WorldAtlasMarkerTest, ThePresentedPositionIsTheMarchesWhenThereIsOne) {
  constexpr float Inf = std::numeric_limits<float>::infinity();
  // On a moving leg the position is the elapsed share of the leg, held to 0..1, along the line
  // from `from` to `to`. Halfway through 100 seconds gives (200, 300). A leg of 0.25 seconds
  // divides by 1, so 0.125 gives 1.25 of 10 units, where dividing by 0.25 would give 5.
  struct Case {
    const char* what;
    std::string phase;
    Vector2 from, to;
    double starts, moves, ends;
    std::function<double()> clock;
    Vector2 expected;
  };
  // In the last case the two ends are 6e38 apart, more than the largest float of about 3.4e38, so
  // plain interpolation would overflow to infinity. The gathering case shows that the clock does
  // not matter once the march is at work.
  const Case cases[] = {
      {"halfway along an outbound leg", "outbound", {100, 100}, {300, 500}, 0, 0, 100, [] { return 50.0; }, {200, 300}},
      {"still preparing", "outbound", {100, 100}, {300, 500}, 0, 40, 100, [] { return 20.0; }, {100, 100}},
      {"arrived, waiting for the update",
       "returning",
       {100, 100},
       {300, 500},
       0,
       0,
       100,
       [] { return 500.0; },
       {300, 500}},
      {"a leg under a second moves with a divisor of 1",
       "outbound",
       {0, 0},
       {10, 0},
       0,
       0,
       0.25,
       [] { return 0.125; },
       {1.25f, 0}},
      {"no clock stays at the start", "outbound", {100, 100}, {300, 500}, 10, 10, 100, nullptr, {100, 100}},
      {"a working march stands at its target",
       "gathering",
       {100, 100},
       {300, 500},
       0,
       0,
       100,
       [] { return 50.0; },
       {300, 500}},
      {"a NaN clock counts as the start",
       "outbound",
       {100, 100},
       {300, 500},
       0,
       0,
       100,
       [] { return std::nan(""); },
       {100, 100}},
      {"a non-finite start point takes the target's",
       "outbound",
       {NaN, Inf},
       {300, 500},
       0,
       0,
       100,
       [] { return 50.0; },
       {300, 500}},
      {"ends at the float's edge fall back to the target",
       "outbound",
       {-3e38f, 0},
       {3e38f, 0},
       0,
       0,
       100,
       [] { return 50.0; },
       {3e38f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Marker marker;
    marker.Position = {7, 9};
    EXPECT_EQ(marker.PresentedPosition(), (Vector2{7, 9}));
    auto march = std::make_shared<WorldMarchPresentation>();
    march->Phase = c.phase;
    march->From = c.from;
    march->To = c.to;
    march->StartsAt = c.starts;
    march->MovesAt = c.moves;
    march->EndsAt = c.ends;
    march->Clock = c.clock;
    marker.March = march;
    const Vector2 at = marker.PresentedPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    // The x tolerance grows with the value, because near 3e38 neighbouring floats lie far more
    // than 1e-3 apart. The constant part covers expected values near zero.
    EXPECT_NEAR(at.x, c.expected.x, std::abs(c.expected.x) * 1e-6 + 1e-3);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
