/*
 * Drives the local world map through a whole offline HUD: a test opens the sheet by its hook, acts
 * by taps, drags, hooks or direct calls, and reads back the view, the sheet's rows and the
 * selected marker. The first fixture owns the frame and UI drivers and finds the view; a second
 * one, derived from it, adds reading and tapping of the rows below the tools. The HUD must be
 * started before the view or a hook is asked for, because both are reached through it. Markers are
 * built once at opening, so a test that changes the session or its world does so before it opens
 * the map. Where an expected value depends on the shipped data it is mostly worked out from the
 * session, not written down.
 */
#include "ui/screens/world/legacy_world_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/world_distance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/world_gathering.h"
#include "session/game_session.h"
#include "session/wiring/world_gathering_wiring.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/world_screens.h"
#include "ui/screens/world/world_texts.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Engine::Vector2;

// The HUD with the world family over a new colony of the shipped data, its world sheet open.
class LegacyWorldMapTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  LegacyWorldMapTest() : OfflineHud(WorldScreens::Rows()) {}

  // Turkish unless asked otherwise, so tests that read English texts pass true. A failed ASSERT in
  // here ends only this helper; the test body runs on.
  void Open(bool english = false) {
    ASSERT_TRUE(StartHud(runtime, english));
    Hooks<ReopenHooks>().ShowWorldMap();
    runtime.Step(0.05);
    ASSERT_NE(View(), nullptr);
  }
  // Gives the group by reference, so that a test can put its own function into a slot as well as
  // call one.
  template <class Group>
  Group& Hooks() {
    return hud->Context().HooksOf<Group>();
  }
  // Looked up anew at each call, because a test may close the sheet and open another, which has a
  // view of its own.
  WorldAtlasGraphic* View() { return hud->Feature<LegacyWorldMap>().AtlasView(); }
  // The middle of the colony's cell: a colony on cell 380, 620 lies at 380.5, 620.5. It reads the
  // session, so it needs a started HUD with a colony.
  Vector2 Home() const {
    const Core::WorldCoordinate& cell = session->PlayerColony();
    return {static_cast<float>(cell.X()) + 0.5f, static_cast<float>(cell.Y()) + 0.5f};
  }
  // The direct children of the open sheet from first to last, which is their order on the screen.
  // A sheet must be open, for the modal is used unasked.
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    const GameObject& modal = *hud->Sheets().Modal();
    for (size_t i = 0; i < modal.ChildCount(); ++i) names.push_back(modal.Child(i)->Name());
    return names;
  }

  // Must stay above the driver, which is built from it; members are made in the order they are
  // declared.
  Testing::FrameDriver runtime;
  Testing::UiDriver driver{runtime};
};

// The sheet as a player first meets it: the order of its parts, the height of the map, and where
// the map looks.
TEST_F(LegacyWorldMapTest, OpensAboveItsToolsOnTheHomeColonyAtZoomFive) {
  Open();
  EXPECT_EQ(Title(), "Dünya haritası");
  const std::vector<std::string> rows = RowNames();
  // The place of a row in the list. A name that is not there gives the list's length, so a missing
  // row on the left of a comparison fails it.
  const auto at = [&](const char* name) { return std::find(rows.begin(), rows.end(), name) - rows.begin(); };
  EXPECT_LT(at("WorldMapViewport"), at("WorldToolbar"));
  EXPECT_LT(at("WorldToolbar"), at("WorldFilters"));
  EXPECT_LT(at("WorldFilters"), at("Viewport"));
  // 844 × 390 / 390 × 0.38 on the phone.
  EXPECT_NEAR(driver.ScreenRect(*driver.FindByName("WorldMapViewport")).height, 320.72f, 0.5f);
  // Checked before Home is used: without a valid cell the map opens on 500, 500, and the half-cell
  // sum would mean nothing.
  ASSERT_TRUE(session->PlayerColony().IsValid());
  EXPECT_NEAR(View()->Centre().x, Home().x, 1e-3);
  EXPECT_NEAR(View()->Centre().y, Home().y, 1e-3);
  EXPECT_FLOAT_EQ(View()->Zoom(), LegacyWorldMap::HomeZoom);
  // The hook must report exactly what the view holds, since the way back to the map relies on such
  // a focus.
  const std::optional<WorldMapFocus> focus = Hooks<SheetHostHooks>().AtlasView();
  ASSERT_TRUE(focus.has_value());
  EXPECT_EQ(focus->centre, View()->Centre());
  EXPECT_FLOAT_EQ(focus->zoom, 5);
}

// Compares where the first marker of each kind stands in the list, then looks closer at home, the
// creatures and one facility.
TEST_F(LegacyWorldMapTest, MarkersComeInTheirOrderAndCreaturesUpToTheCommandCentre) {
  Open(true);
  const std::vector<WorldAtlasGraphic::MarkerRef>& markers = View()->Markers;
  ASSERT_FALSE(markers.empty());
  // Index of the first marker of a kind, or the list's length when there is none, so a missing
  // kind on the left of a comparison fails.
  const auto first = [&](const std::string& kind) {
    return std::find_if(markers.begin(), markers.end(), [&](const auto& m) { return m->Kind == kind; }) -
           markers.begin();
  };
  EXPECT_LT(first("water"), first("centre"));
  EXPECT_LT(first("gun"), first("centre"));
  EXPECT_LT(first("centre"), first("site"));
  EXPECT_LT(first("fortress"), first("npc"));
  EXPECT_EQ(markers.back()->Kind, "home");
  // Serves twice: as the level that the home marker shows and as the highest level a drawn
  // creature may have.
  const int32_t centreLevel = session->Buildings()->CommandCenterLevel();
  EXPECT_EQ(markers.back()->Level, centreLevel);
  EXPECT_EQ(markers.back()->Position, Home());
  EXPECT_EQ(markers.back()->Name, "Home colony");

  size_t creatures = 0;
  for (const auto& marker : markers) {
    EXPECT_NE(marker->Kind, "colony") << "colony sites are not drawn";
    if (marker->Kind != "npc") continue;
    ++creatures;
    EXPECT_LE(marker->Level, centreLevel) << marker->Name;
  }
  EXPECT_GT(creatures, 0u);
  // Fewer markers than slots shows that the limit left creatures out. The check in the loop alone
  // would also pass in a world whose creatures are all low enough.
  const auto& slots = session->World()->CreatureSlots();
  EXPECT_LT(creatures, slots.size()) << "the shipped world has creatures above a new colony's level";

  // The capital F matters: names from the atlas end in " Facility", while the plain name used for
  // a world of another layout is "Alliance facility" and would fail this check.
  const auto facility =
      std::find_if(markers.begin(), markers.end(), [](const auto& m) { return m->Kind == "facility"; });
  ASSERT_NE(facility, markers.end());
  EXPECT_TRUE((*facility)->Name.ends_with(" Facility")) << (*facility)->Name;
  EXPECT_GE((*facility)->Level, 1) << "an atlas facility carries its level";
}

// Zooming keeps the centre, while the overview and home buttons move it as well.
TEST_F(LegacyWorldMapTest, TheToolbarZoomsGoesHomeAndShowsTheWholeWorld) {
  Open();
  struct Case {
    const char* button;
    float zoom;
    bool home;
  };
  // The cases run in order on one view, each starting where the last one ended. From 5, one step
  // in gives 5 × 1.5 = 7.5 and one step out gives 5 again. The overview goes to 1, where a step
  // out would give 0.67 but is held at 1, and home returns to 5.
  const Case cases[] = {
      {"WorldZoomIn", 7.5f, true}, {"WorldZoomOut", 5, true},
      {"WorldOverview", 1, false}, {"WorldZoomOut", 1, false},  // the smallest zoom stays
      {"WorldHome", 5, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(driver.Click(*driver.FindByName(c.button))) << c.button;
    EXPECT_NEAR(View()->Zoom(), c.zoom, 1e-4) << c.button;
    // After the overview the expected centre is the world's middle, and the step out that follows
    // must leave it there.
    const Vector2 expected = c.home ? Home() : Vector2{500, 500};
    EXPECT_NEAR(View()->Centre().x, expected.x, 1e-2) << c.button;
    EXPECT_NEAR(View()->Centre().y, expected.y, 1e-2) << c.button;
  }
}

TEST_F(LegacyWorldMapTest, AFilterButtonSetsTheFilterAndRepaints) {
  Open();
  // Read before the tap, so that a greater number afterwards shows that the filter change reached
  // the drawing and not just the field.
  const int32_t before = View()->PresentationRevision();
  ASSERT_TRUE(driver.Click(*driver.FindByName("WorldFilter_npc")));
  EXPECT_EQ(View()->Filter, "npc");
  EXPECT_GT(View()->PresentationRevision(), before);
  ASSERT_TRUE(driver.Click(*driver.FindByName("WorldFilter_all")));
  EXPECT_EQ(View()->Filter, "all");
}

// Three hooks from different groups can each take the input from the map; each is switched on
// alone, so that one cannot hide the failure of another.
TEST_F(LegacyWorldMapTest, AnOverlayThatOwnsTheInputStopsTheMap) {
  Open();
  // Holds the address of the hook's slot, not a copy, so that the loop can fill and empty slots of
  // different groups in the same way.
  struct Case {
    const char* what;
    std::function<bool()>* slot;
  };
  for (const Case& c :
       {Case{"chat", &Hooks<SheetHostHooks>().ChatOverlayOpen}, Case{"mini-game", &Hooks<PollHooks>().MiniGameActive},
        Case{"drawer", &Hooks<DrawerHooks>().DrawerShowing}}) {
    *c.slot = [] { return true; };
    // Taken again in each round. The centre is compared exactly, because a blocked drag must not
    // move the map even slightly.
    const Vector2 before = View()->Centre();
    const Vector2 middle = driver.ScreenRect(View()->GetGameObject()).Center();
    driver.FingerDrag(0, middle, middle + Vector2{80, 0});
    EXPECT_EQ(View()->Centre(), before) << c.what;
    *c.slot = nullptr;
    driver.Frame();  // the overlay has gone
  }
  // The counterpart of the loop: the same drag with no overlay must move the map. Otherwise the
  // checks above would also pass if the finger missed the view. Dragging right brings in what lies
  // to the west, so the centre's x falls.
  const Vector2 before = View()->Centre();
  const Vector2 middle = driver.ScreenRect(View()->GetGameObject()).Center();
  driver.FingerDrag(0, middle, middle + Vector2{80, 0});
  EXPECT_LT(View()->Centre().x, before.x) << "with no overlay the drag pans";
}

// The map opens at zoom 5, below the button's limit of 14, so the button is there from the start.
TEST_F(LegacyWorldMapTest, TheMapButtonHidesCloseInAndItsCardFocusesTheTappedPlace) {
  Open(true);
  GameObject* button = driver.FindByName("FrontierOverview");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(driver.TextsOf(*button), (std::vector<std::string>{"MAP"}));
  // Set by hand so that the check after the tap can show that going to a place clears the
  // highlight.
  View()->Highlighted = View()->Markers.front();
  ASSERT_TRUE(driver.Click(*button));
  GameObject* strategic = driver.FindByName("StrategicMap");
  ASSERT_NE(strategic, nullptr);
  EXPECT_NE(driver.FindByText("Tap the map to go to a location."), nullptr);
  const Engine::Rect square = driver.ScreenRect(*strategic);
  EXPECT_NEAR(square.width, square.height, 0.5f);
  // Three quarters across and a quarter down the world.
  driver.FingerDown(0, {square.x + 2 + 0.75f * (square.width - 4), square.y + 2 + 0.75f * (square.height - 4)});
  // The finger lifts where it went down, which makes it a tap. The 2 and 4 leave out an edge of 2
  // on each side of the square, and screen y grows upwards, so 0.75 of the height is a quarter
  // down from the top.
  driver.FingerUp(0, {square.x + 2 + 0.75f * (square.width - 4), square.y + 2 + 0.75f * (square.height - 4)});
  EXPECT_FLOAT_EQ(View()->Zoom(), LegacyWorldMap::MiniMapZoom);
  // 749.25 is 0.75 × 999 and, below, 249.75 is 0.25 × 999. The tolerance allows for the small size
  // of the square, where one pixel covers several units of the world.
  EXPECT_NEAR(View()->Centre().x, 749.25f, 0.6f);
  EXPECT_NEAR(View()->Centre().y, 249.75f, 0.6f);
  EXPECT_EQ(View()->Highlighted, nullptr);
  // The view has moved already; the removal of the card is looked for only after a frame.
  runtime.Step(0.05);
  EXPECT_EQ(driver.FindByName("StrategicMap"), nullptr) << "the card closes";
  EXPECT_EQ(driver.FindByName("FrontierOverview"), nullptr) << "hidden from zoom 14 on";
  // Zoom 8 is below 14 again, so the button must return, here through the hook and without another
  // frame.
  Hooks<SheetHostHooks>().FocusWorldMap({{500, 500}, 8});
  EXPECT_NE(driver.FindByName("FrontierOverview"), nullptr);
}

// The card in each language on the phone's screen.
class LegacyWorldMapCardTest : public LegacyWorldMapTest, public ::testing::WithParamInterface<bool> {};

// Measures the card on a screen of 390 by 844: it must lie within the visible rows, its parts
// within it, and its texts within their bands.
TEST_P(LegacyWorldMapCardTest, TheMiniMapCardShowsWholeBelowTheTools) {
  Open(GetParam());
  ASSERT_TRUE(driver.Click(*driver.FindByName("FrontierOverview")));
  GameObject* card = driver.FindByName("MiniMapCard");
  ASSERT_NE(card, nullptr);
  // The visible window of the rows, not the scrolled column, which may be longer than what can be
  // seen.
  const Engine::Rect shown = driver.ScreenRect(*hud->Sheets().Modal()->FindChild("Viewport"));
  const Engine::Rect screen({0, 0}, {390, 844});
  // Compares all four edges, with a hundredth of a unit to spare for rounding in the layout.
  const auto inside = [](const Engine::Rect& inner, const Engine::Rect& outer) {
    return inner.XMin() >= outer.XMin() - 0.01f && inner.XMax() <= outer.XMax() + 0.01f &&
           inner.YMin() >= outer.YMin() - 0.01f && inner.YMax() <= outer.YMax() + 0.01f;
  };
  const Engine::Rect cardRect = driver.ScreenRect(*card);
  EXPECT_TRUE(inside(cardRect, shown)) << "the rows show the card whole";
  EXPECT_TRUE(inside(cardRect, screen));
  for (const char* part : {"CardTitle", "AtlasSquare", "AtlasSquare/StrategicMap", "CardHint"}) {
    SCOPED_TRACE(part);
    GameObject* found = card->Find(part);
    // Ends the test when a part is missing, since its rectangle is read next. It also assures the
    // text check below, which uses two of these parts unasked.
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(inside(driver.ScreenRect(*found), cardRect));
  }
  const Engine::Rect map = driver.ScreenRect(*card->Find("AtlasSquare/StrategicMap"));
  EXPECT_NEAR(map.width, map.height, 0.5f);
  EXPECT_GE(map.height, 180) << "large enough to pick a place on";
  // Each text fits its band: nothing runs out of the card.
  for (const char* label : {"CardTitle", "CardHint"}) {
    SCOPED_TRACE(label);
    auto* text = card->FindChild(label)->GetComponent<Engine::UI::Text>();
    // The preferred height is what the text needs at its present width, so a translation that
    // wraps to one line more than its band holds fails here.
    EXPECT_LE(Engine::UI::LayoutUtility::GetPreferredHeight(*text->GetRectTransform()),
              driver.ScreenRect(text->GetGameObject()).height + 0.5f);
  }
}

// Gives the two runs readable names in the test list: true runs as English, false as Turkish.
INSTANTIATE_TEST_SUITE_P(Languages, LegacyWorldMapCardTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "English" : "Turkish"; });

// Opens without the fixture's helper, because the session has to be taken away between the start
// of the HUD and the opening of the map.
TEST_F(LegacyWorldMapTest, WithoutAWorldTheMapShowsTheSceneryAndTheCentre) {
  ASSERT_TRUE(StartHud(runtime, false));
  hud->Context().SetSession(nullptr);
  // Drops what the start of the HUD logged, so that the count below covers the opening alone.
  log.Clear();
  Hooks<ReopenHooks>().ShowWorldMap();
  ASSERT_NE(View(), nullptr);
  for (const auto& marker : View()->Markers)
    EXPECT_TRUE(marker->Kind == "water" || marker->Kind == "gun" || marker->Kind == "centre") << marker->Kind;
  EXPECT_EQ(
      std::count_if(View()->Markers.begin(), View()->Markers.end(), [](const auto& m) { return m->Kind == "centre"; }),
      1);
  EXPECT_EQ(View()->Centre(), Vector2(500, 500)) << "no colony cell: the world's middle";
  // Together with the next check this asks for one warning from the map and nothing else in the
  // log, so the missing world is reported once and not by several parts.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[LegacyWorldMap]"), 1);
  EXPECT_EQ(log.Entries().size(), 1u) << "one log line";
  // Given back before the fixture is torn down.
  hud->Context().SetSession(session);
}

}  // namespace
}  // namespace QuarnHalvane::UI

namespace QuarnHalvane::UI {
namespace {

// The map's rows below the tools: the overview and the target cards, read through the sheet.
class WorldOverviewTest : public LegacyWorldMapTest {
 public:
  // Texts in the order of the rows, so the first one is the heading of a target card.
  std::vector<std::string> RowTexts() { return driver.TextsOf(hud->Sheets().Content()->GetGameObject()); }
  // Compares whole texts; a part of a longer line does not count.
  bool Shows(const std::string& text) {
    const std::vector<std::string> texts = RowTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // Null when there is no such row, which tests use to tell the overview from a card.
  GameObject* Row(const char* name) { return Page().Find(name); }
  // A tap on a row of the scrolling column, scrolled into view first.
  bool Tap(const char* name) {
    GameObject* found = Row(name);
    GameObject* viewport = hud->Sheets().Modal()->FindChild("Viewport");
    Engine::UI::RectTransform* column = hud->Sheets().Content();
    if (!found || !viewport || !column) return false;
    const Engine::Rect shown = driver.ScreenRect(*viewport);
    // Positive when the row lies below the middle of the window, as y grows upwards. With the
    // middle at 300 and the row at 100 it is 200, and raising the column by 200 brings the row to
    // the middle.
    const float off = shown.Center().y - driver.ScreenRect(*found).Center().y;
    // Rows well inside the window are left where they are: in a window 400 high only a row more
    // than 180 from the middle is scrolled to, which keeps taps at least 20 from the edge.
    if (std::fabs(off) > shown.height / 2 - 20) {
      column->SetAnchoredPosition(column->AnchoredPosition() + Vector2{0, off});
      driver.Frame();
    }
    // Measured again, for the row may have moved. A row whose middle is still outside the window
    // gives false, so a test never passes by clicking something a player could not reach.
    const Engine::Rect at = driver.ScreenRect(*found);
    if (at.Center().y < shown.y || at.Center().y > shown.y + shown.height) return false;
    return driver.Click(*found);
  }
  Fleets::WorldGathering& Gathering() { return *Session::WorldGatheringOf(*session); }
  // The node of the resource nearest the colony that still holds some, as the overview finds it.
  const World::AtlasEntry* Nearest(const std::string& resource) {
    const World::AtlasEntry* best = nullptr;
    double distance = 0;
    for (const World::AtlasEntry& node : Gathering().Nodes()) {
      // Emptied nodes are passed over, so emptying the nearest one makes the next nearest the
      // answer.
      if (node.ResourceId != resource || Gathering().NodeState(node.RuntimeId)->Remaining <= 0) continue;
      const double d = Core::WorldDistance::Between(session->PlayerColony(), node.Coordinate());
      // The first candidate is always taken. After it only a strictly shorter distance wins, so of
      // two equally near nodes the earlier in the list stays.
      if (!best || d < distance) best = &node, distance = d;
    }
    return best;
  }
  // Builds a marker that is not in the view's list, so that a card can be tried with any kind,
  // name, level and place without looking for one in the world.
  WorldAtlasGraphic::MarkerRef Marker(const char* kind, int32_t id, const char* name, int32_t level, Vector2 at) {
    auto marker = std::make_shared<WorldAtlasGraphic::Marker>();
    marker->Kind = kind;
    marker->Id = id;
    marker->Name = name;
    marker->Level = level;
    marker->Position = at;
    return marker;
  }
};

// Checks the number of node markers, their place in the list and, node by node, what they carry.
TEST_F(WorldOverviewTest, EveryGatheringNodeIsAMarkerBetweenTheCreaturesAndHome) {
  Open(true);
  const std::vector<WorldAtlasGraphic::MarkerRef>& markers = View()->Markers;
  std::vector<const WorldAtlasGraphic::Marker*> nodes;
  for (const auto& marker : markers)
    if (marker->Kind == "resource") nodes.push_back(marker.get());
  ASSERT_EQ(nodes.size(), Gathering().Nodes().size());
  EXPECT_EQ(nodes.size(), 228u) << "the shipped atlas's nodes";
  std::vector<std::string> order;
  // Writes a kind down only where it changes: npc, npc, resource, resource, home becomes npc,
  // resource, home. A node among the creatures would split the runs and spoil the last three
  // entries.
  for (const auto& marker : markers)
    if (order.empty() || order.back() != marker->Kind) order.push_back(marker->Kind);
  // Three entries must exist before the list is read from three before its end.
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(order.end() - 3, order.end()),
            (std::vector<std::string>{"npc", "resource", "home"}));
  // Markers and nodes are paired by index, so the markers must also keep the order of the node
  // list.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const World::AtlasEntry& node = Gathering().Nodes()[i];
    SCOPED_TRACE(node.RuntimeId);
    EXPECT_EQ(nodes[i]->Id, node.RuntimeId);
    EXPECT_EQ(nodes[i]->Name, WorldTexts::ResourceSiteTitle208(hud->Context(), node.ResourceId));
    // A node without a level of its own is shown as level 1.
    EXPECT_EQ(nodes[i]->Level, node.Level.value_or(1));
    EXPECT_EQ(nodes[i]->Color, WorldTexts::ResourceColor(node.ResourceId));
    // The node's own coordinates are used as they are, without the half cell that is added for the
    // home colony.
    EXPECT_EQ(nodes[i]->Position, Vector2(static_cast<float>(node.X), static_cast<float>(node.Y)));
  }
  EXPECT_EQ(nodes.front()->Name.find("<"), std::string::npos);
}

TEST_F(WorldOverviewTest, EachFindButtonOpensTheNearestNodeOfItsResourceThatStillHoldsSome) {
  Open(true);
  EXPECT_FALSE(Shows("Your saved world's layout is preserved. New resources are available."));
  struct Case {
    const char* button;
    const char* resource;
  };
  // Each round ends back on the overview, because the next button exists only there.
  for (const Case& c : {Case{"WorldFindMetal", "Metal"}, Case{"WorldFind_Ionex", "Ionex"},
                        Case{"WorldFind_Water", "Water"}, Case{"WorldFind_EnergyCrystal", "EnergyCrystal"}}) {
    SCOPED_TRACE(c.button);
    const World::AtlasEntry* nearest = Nearest(c.resource);
    ASSERT_NE(nearest, nullptr);
    ASSERT_TRUE(Tap((c.button)));
    ASSERT_NE(hud->Feature<LegacyWorldMap>().MapSelection(), nullptr);
    EXPECT_EQ(hud->Feature<LegacyWorldMap>().MapSelection()->Id, nearest->RuntimeId);
    // Compares the marker objects themselves: the ring on the map and the open card must belong to
    // the same marker.
    EXPECT_EQ(View()->Highlighted, hud->Feature<LegacyWorldMap>().MapSelection());
    EXPECT_NEAR(View()->Centre().x, nearest->X, 1e-3);
    EXPECT_NEAR(View()->Centre().y, nearest->Y, 1e-3);
    EXPECT_FLOAT_EQ(View()->Zoom(), LegacyWorldMap::FocusZoom);
    EXPECT_NE(Row("WorldPrepare"), nullptr) << "a node's card holds the mission block";
    ASSERT_TRUE(Tap("WorldBackTargets"));
    EXPECT_EQ(hud->Feature<LegacyWorldMap>().MapSelection(), nullptr);
    ASSERT_NE(Row("WorldFindMetal"), nullptr) << "back on the overview";
  }

  // Every Metal node emptied (and not due to refill): the nearest is the next one, then none.
  const World::AtlasEntry* first = Nearest("Metal");
  Gathering().NodeState(first->RuntimeId)->Remaining = 0;
  Gathering().NodeState(first->RuntimeId)->ReadyAt = session->Clock()->Now() + 3600;
  ASSERT_TRUE(Tap("WorldFindMetal"));
  ASSERT_NE(hud->Feature<LegacyWorldMap>().MapSelection(), nullptr);
  // Only asks for a different node, since the exact choice was compared with the nearest one in
  // the loop above.
  EXPECT_NE(hud->Feature<LegacyWorldMap>().MapSelection()->Id, first->RuntimeId);
  ASSERT_TRUE(Tap("WorldBackTargets"));
  for (const World::AtlasEntry& node : Gathering().Nodes()) {
    if (node.ResourceId != "Metal") continue;
    Gathering().NodeState(node.RuntimeId)->Remaining = 0;
    Gathering().NodeState(node.RuntimeId)->ReadyAt = session->Clock()->Now() + 3600;
  }
  // With all Metal nodes empty the button must neither select a marker nor move the map, so the
  // centre is kept for comparison.
  const Vector2 before = View()->Centre();
  ASSERT_TRUE(Tap("WorldFindMetal"));
  EXPECT_EQ(hud->Feature<LegacyWorldMap>().MapSelection(), nullptr);
  EXPECT_EQ(View()->Centre(), before) << "nothing left to gather: nothing happens";
}

TEST_F(WorldOverviewTest, TheNpcShortcutOpensTheNearestCreatureAndNothingWhenNoneIsThere) {
  Open(true);
  // The search's first result is the creature that the shortcut has to open; its object id is the
  // id of its marker.
  const std::vector<const World::CreatureSlot*> found = session->Hunts()->Search(1);
  ASSERT_FALSE(found.empty());
  ASSERT_TRUE(Tap("WorldFindNpc"));
  ASSERT_NE(hud->Feature<LegacyWorldMap>().MapSelection(), nullptr);
  EXPECT_EQ(hud->Feature<LegacyWorldMap>().MapSelection()->Kind, "npc");
  EXPECT_EQ(hud->Feature<LegacyWorldMap>().MapSelection()->Id, found.front()->ObjectId());
  EXPECT_TRUE(Shows("Combat can cause real losses. The prepared fleet does not guarantee a win."));
  ASSERT_TRUE(Tap("WorldBackTargets"));

  // Every creature beaten and not yet back.
  for (const std::unique_ptr<World::CreatureSlot>& slot : session->World()->CreatureSlots())
    slot->RestoreReadyAt(session->Clock()->Now() + 3600);
  // Makes sure that the search finds nothing before the button is tried, so that the next checks
  // speak of the button and not of a creature left over.
  ASSERT_TRUE(session->Hunts()->Search(1).empty());
  ASSERT_TRUE(Tap("WorldFindNpc"));
  EXPECT_EQ(hud->Feature<LegacyWorldMap>().MapSelection(), nullptr);
  EXPECT_NE(Row("WorldFindMetal"), nullptr);
}

// Selects made-up markers directly and reads the card's heading and the row or text that is
// special to the kind.
TEST_F(WorldOverviewTest, TheTargetCardSaysWhatEachKindOfMarkerIs) {
  Open(true);
  LegacyWorldMap& map = hud->Feature<LegacyWorldMap>();
  struct Case {
    const char* kind;
    int32_t level;
    const char* heading;
    const char* part;  // a row's name or a text of the card
  };
  // Level 0 leaves the level out of the heading. The coordinates are cut, not rounded: 380.6 and
  // 620.9 read 380 and 620, where rounding would give 381 and 621.
  const Case cases[] = {
      {"home", 3, "Home colony · Lv3    X:380 Y:620", "WorldBackColony"},
      {"facility", 0, "Home colony    X:380 Y:620",
       "Alliance facility. Its bonus covers all members. Capture and bonus values are not active in this test."},
      {"fortress", 2, "Home colony · Lv2    X:380 Y:620",
       "Fortress and Colossal site. Fortress rallies are not active in this test."},
      {"site", 0, "Home colony    X:380 Y:620", "WorldOpenSettlements"},
      {"temple", 1, "Home colony · Lv1    X:380 Y:620", "Strategic map structure."},
      {"water", 0, "Home colony    X:380 Y:620", "Strategic map structure."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    map.SelectWorldTarget(Marker(c.kind, 7, "Home colony", c.level, {380.6f, 620.9f}));
    EXPECT_EQ(RowTexts().front(), c.heading);
    // The expected part may be the name of a row or a text, so either one will do.
    EXPECT_TRUE(Row(c.part) != nullptr || Shows(c.part)) << c.part;
    EXPECT_NE(Row("WorldBackTargets"), nullptr);
    EXPECT_EQ(Row("WorldFindMetal"), nullptr) << "the card replaces the overview";
  }
  // A message of the last action heads the card until the way back clears it.
  map.SetWorldMessage("Fleet dispatched.");
  // The message is set before the card is drawn and then stands right under the heading. The tags
  // in the name must appear as plain characters and not style the text.
  map.SelectWorldTarget(Marker("temple", 1, "<b>Temple</b>", 0, {1, 2}));
  EXPECT_EQ(RowTexts().at(0), "<b>Temple</b>    X:1 Y:2") << "names are shown as they are";
  EXPECT_EQ(RowTexts().at(1), "Fleet dispatched.");
  ASSERT_TRUE(Tap("WorldBackTargets"));
  // A message left over would otherwise head the card of the next target, to which it does not
  // belong.
  EXPECT_EQ(map.WorldMessage(), "");
  EXPECT_NE(Row("WorldFindMetal"), nullptr);

  // Home's button closes the sheet.
  map.SelectWorldTarget(Marker("home", -1, "Home colony", 1, Home()));
  ASSERT_TRUE(Tap("WorldBackColony"));
  runtime.Step(0.05);
  EXPECT_EQ(hud->Sheets().Modal(), nullptr);
}

TEST_F(WorldOverviewTest, ATapOnAMarkerOpensItsCard) {
  Open(true);
  const auto npc =
      std::find_if(View()->Markers.begin(), View()->Markers.end(), [](const auto& m) { return m->Kind == "npc"; });
  ASSERT_NE(npc, View()->Markers.end());
  // The view's callback is called directly, so the test does not depend on where the marker lies
  // on the screen or what overlaps it.
  ASSERT_TRUE(View()->Selected);
  View()->Selected(*npc);
  EXPECT_EQ(hud->Feature<LegacyWorldMap>().MapSelection(), *npc);
  EXPECT_NE(Row("WorldDispatch"), nullptr);
}

// The frontier's focus helper, with only the local map open, looks at the local marker and opens
// its card: the local markers carry no tags to route by.
TEST_F(WorldOverviewTest, TheFrontiersFocusOnTheLocalMapOpensTheLocalMarkersCard) {
  Open(true);
  const auto npc =
      std::find_if(View()->Markers.begin(), View()->Markers.end(), [](const auto& m) { return m->Kind == "npc"; });
  ASSERT_NE(npc, View()->Markers.end());
  // Keeps the marker itself instead of the iterator, so later comparisons do not depend on the
  // view's list.
  const WorldAtlasGraphic::MarkerRef creature = *npc;
  hud->Feature<FrontierScreen>().FocusWorld("npc", creature->Id);
  EXPECT_EQ(hud->Feature<LegacyWorldMap>().MapSelection(), creature);
  EXPECT_EQ(View()->Highlighted, creature);
  EXPECT_NE(Row("WorldDispatch"), nullptr);
  // An id that no marker has must leave the last selection and its card in place.
  hud->Feature<FrontierScreen>().FocusWorld("npc", -12345);
  EXPECT_EQ(hud->Feature<LegacyWorldMap>().MapSelection(), creature) << "an unknown marker changes nothing";
}

TEST_F(WorldOverviewTest, AWorldOfAnOlderLayoutSaysSoAndNamesItsFacilitiesPlainly) {
  ASSERT_TRUE(StartHud(runtime, true));
  // A reference into the session's world, which is replaced below; it must not be used after that.
  // The objects and creature slots are therefore copied out first.
  const World::WorldMap& shipped = *session->World();
  std::vector<World::MapObject> objects;
  for (const auto& object : shipped.Objects()) objects.push_back(*object);
  std::vector<World::CreatureSlot> slots;
  for (const auto& slot : shipped.CreatureSlots()) slots.push_back(*slot);
  // The same seed and contents with 2 as the layout number, so the layout alone can cause the
  // differences checked below.
  session->SetWorldMap(std::make_unique<World::WorldMap>(shipped.Seed(), 2, std::move(objects), std::move(slots)));
  Hooks<ReopenHooks>().ShowWorldMap();
  runtime.Step(0.05);
  ASSERT_NE(View(), nullptr);
  EXPECT_TRUE(Shows("Your saved world's layout is preserved. New resources are available."));
  size_t facilities = 0;
  for (const auto& marker : View()->Markers) {
    if (marker->Kind != "facility") continue;
    ++facilities;
    EXPECT_EQ(marker->Name, "Alliance facility") << "the atlas names only an atlas-built world's facilities";
  }
  // Without this the loop would also pass in a world that shows no facility at all.
  EXPECT_GT(facilities, 0u);
}

// Follows three ways out of the map: a sheet with a way back, a panel that is handed its way back,
// and the settlements panel.
TEST_F(WorldOverviewTest, ScreensOpenedFromTheMapComeBackToItWhereItLooked) {
  Open(true);
  EXPECT_FALSE(driver.IsInteractable(*Row("WorldSettlements"))) << "no settlement panel answers yet";
  std::vector<std::string> opened;
  std::function<void()> explorationBack;
  // Stands in for the building family: it notes the id and opens a sheet, so that there is
  // something to go back from.
  hud->Context().HooksOf<BuildingHooks>().OpenBuildingType = [&](const std::string& id) {
    opened.push_back(id);
    hud->Sheets().OpenSheet("Shipyard");
  };
  // Keeps the way back instead of calling it, so that the test can first see the sheet closed and
  // then return.
  hud->Context().HooksOf<BuildingRouteHooks>().OpenExploration = [&](std::function<void()> back) {
    opened.push_back("exploration");
    explorationBack = std::move(back);
  };
  hud->Context().HooksOf<FrontierHooks>().OpenSettlementPanel = [&] { opened.push_back("settlements"); };
  // Another map would be the world button's: the way back must not ask it.
  Hooks<SheetHostHooks>().OpenWorld = [&] { opened.push_back("world button"); };

  View()->Focus(420, 610, 9);
  ASSERT_TRUE(Tap("WorldFindNpc"));
  // Read after the shortcut, which has moved the map from 420, 610 to the creature at zoom 6.
  // Coming back at 6 instead of the opening zoom 5 shows that the focus was restored.
  const Vector2 looked = View()->Centre();
  ASSERT_TRUE(Tap("WorldShipyard"));
  EXPECT_EQ(Title(), "Shipyard");
  hud->Sheets().BackSheet();
  runtime.Step(0.05);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(Title(), "World map");
  EXPECT_EQ(View()->Centre(), looked);
  EXPECT_FLOAT_EQ(View()->Zoom(), LegacyWorldMap::FocusZoom);

  ASSERT_TRUE(Tap("WorldExploration"));
  runtime.Step(0.05);
  EXPECT_EQ(hud->Sheets().Modal(), nullptr) << "the sheet closes for the panel";
  ASSERT_TRUE(explorationBack);
  explorationBack();
  ASSERT_NE(View(), nullptr);
  // The button was off at first; on the sheet opened since then it answers, because the hook is
  // now filled.
  ASSERT_TRUE(Tap("WorldSettlements"));
  // The full list in order: it also shows that the world button's hook was not asked on either way
  // back.
  EXPECT_EQ(opened, (std::vector<std::string>{"SpaceShipyard", "exploration", "settlements"}));
}

}  // namespace
}  // namespace QuarnHalvane::UI
