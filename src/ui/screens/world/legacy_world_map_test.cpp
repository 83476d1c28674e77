#include "ui/screens/world/legacy_world_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/world/world_screens.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Engine::Vector2;

// The HUD with the world family over a new colony of the shipped data, its world sheet open.
class LegacyWorldMapTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  LegacyWorldMapTest() : OfflineHud(WorldScreens::Rows()) {}

  void Open(bool english = false) {
    ASSERT_TRUE(StartHud(runtime, english));
    Hooks<ReopenHooks>().ShowWorldMap();
    runtime.Step(0.05);
    ASSERT_NE(View(), nullptr);
  }
  template <class Group>
  Group& Hooks() {
    return hud->Context().HooksOf<Group>();
  }
  WorldAtlasGraphic* View() { return hud->Feature<LegacyWorldMap>().AtlasView(); }
  Vector2 Home() const {
    const Core::WorldCoordinate& cell = session->PlayerColony();
    return {static_cast<float>(cell.X()) + 0.5f, static_cast<float>(cell.Y()) + 0.5f};
  }
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    const GameObject& modal = *hud->Sheets().Modal();
    for (size_t i = 0; i < modal.ChildCount(); ++i) names.push_back(modal.Child(i)->Name());
    return names;
  }

  Testing::FrameDriver runtime;
  Testing::UiDriver driver{runtime};
};

TEST_F(LegacyWorldMapTest, OpensAboveItsToolsOnTheHomeColonyAtZoomFive) {
  Open();
  EXPECT_EQ(Title(), "Dünya haritası");
  const std::vector<std::string> rows = RowNames();
  const auto at = [&](const char* name) { return std::find(rows.begin(), rows.end(), name) - rows.begin(); };
  EXPECT_LT(at("WorldMapViewport"), at("WorldToolbar"));
  EXPECT_LT(at("WorldToolbar"), at("WorldFilters"));
  EXPECT_LT(at("WorldFilters"), at("Viewport"));
  // 844 × 390 / 390 × 0.38 on the phone.
  EXPECT_NEAR(driver.ScreenRect(*driver.FindByName("WorldMapViewport")).height, 320.72f, 0.5f);
  ASSERT_TRUE(session->PlayerColony().IsValid());
  EXPECT_NEAR(View()->Centre().x, Home().x, 1e-3);
  EXPECT_NEAR(View()->Centre().y, Home().y, 1e-3);
  EXPECT_FLOAT_EQ(View()->Zoom(), LegacyWorldMap::HomeZoom);
  const std::optional<WorldMapFocus> focus = Hooks<SheetHostHooks>().AtlasView();
  ASSERT_TRUE(focus.has_value());
  EXPECT_EQ(focus->centre, View()->Centre());
  EXPECT_FLOAT_EQ(focus->zoom, 5);
}

TEST_F(LegacyWorldMapTest, MarkersComeInTheirOrderAndCreaturesUpToTheCommandCentre) {
  Open(true);
  const std::vector<WorldAtlasGraphic::MarkerRef>& markers = View()->Markers;
  ASSERT_FALSE(markers.empty());
  const auto first = [&](const std::string& kind) {
    return std::find_if(markers.begin(), markers.end(), [&](const auto& m) { return m->Kind == kind; }) -
           markers.begin();
  };
  EXPECT_LT(first("water"), first("centre"));
  EXPECT_LT(first("gun"), first("centre"));
  EXPECT_LT(first("centre"), first("site"));
  EXPECT_LT(first("fortress"), first("npc"));
  EXPECT_EQ(markers.back()->Kind, "home");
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
  const auto& slots = session->World()->CreatureSlots();
  EXPECT_LT(creatures, slots.size()) << "the shipped world has creatures above a new colony's level";

  const auto facility =
      std::find_if(markers.begin(), markers.end(), [](const auto& m) { return m->Kind == "facility"; });
  ASSERT_NE(facility, markers.end());
  EXPECT_TRUE((*facility)->Name.ends_with(" Facility")) << (*facility)->Name;
  EXPECT_GE((*facility)->Level, 1) << "an atlas facility carries its level";
}

TEST_F(LegacyWorldMapTest, TheToolbarZoomsGoesHomeAndShowsTheWholeWorld) {
  Open();
  struct Case {
    const char* button;
    float zoom;
    bool home;
  };
  const Case cases[] = {
      {"WorldZoomIn", 7.5f, true}, {"WorldZoomOut", 5, true},
      {"WorldOverview", 1, false}, {"WorldZoomOut", 1, false},  // the smallest zoom stays
      {"WorldHome", 5, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(driver.Click(*driver.FindByName(c.button))) << c.button;
    EXPECT_NEAR(View()->Zoom(), c.zoom, 1e-4) << c.button;
    const Vector2 expected = c.home ? Home() : Vector2{500, 500};
    EXPECT_NEAR(View()->Centre().x, expected.x, 1e-2) << c.button;
    EXPECT_NEAR(View()->Centre().y, expected.y, 1e-2) << c.button;
  }
}

TEST_F(LegacyWorldMapTest, AFilterButtonSetsTheFilterAndRepaints) {
  Open();
  const int32_t before = View()->PresentationRevision();
  ASSERT_TRUE(driver.Click(*driver.FindByName("WorldFilter_npc")));
  EXPECT_EQ(View()->Filter, "npc");
  EXPECT_GT(View()->PresentationRevision(), before);
  ASSERT_TRUE(driver.Click(*driver.FindByName("WorldFilter_all")));
  EXPECT_EQ(View()->Filter, "all");
}

TEST_F(LegacyWorldMapTest, AnOverlayThatOwnsTheInputStopsTheMap) {
  Open();
  struct Case {
    const char* what;
    std::function<bool()>* slot;
  };
  for (const Case& c :
       {Case{"chat", &Hooks<SheetHostHooks>().ChatOverlayOpen}, Case{"mini-game", &Hooks<PollHooks>().MiniGameActive},
        Case{"drawer", &Hooks<DrawerHooks>().DrawerShowing}}) {
    *c.slot = [] { return true; };
    const Vector2 before = View()->Centre();
    const Vector2 middle = driver.ScreenRect(View()->GetGameObject()).Center();
    driver.FingerDrag(0, middle, middle + Vector2{80, 0});
    EXPECT_EQ(View()->Centre(), before) << c.what;
    *c.slot = nullptr;
    driver.Frame();  // the overlay has gone
  }
  const Vector2 before = View()->Centre();
  const Vector2 middle = driver.ScreenRect(View()->GetGameObject()).Center();
  driver.FingerDrag(0, middle, middle + Vector2{80, 0});
  EXPECT_LT(View()->Centre().x, before.x) << "with no overlay the drag pans";
}

TEST_F(LegacyWorldMapTest, TheMapButtonHidesCloseInAndItsCardFocusesTheTappedPlace) {
  Open(true);
  GameObject* button = driver.FindByName("FrontierOverview");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(driver.TextsOf(*button), (std::vector<std::string>{"MAP"}));
  View()->Highlighted = View()->Markers.front();
  ASSERT_TRUE(driver.Click(*button));
  GameObject* strategic = driver.FindByName("StrategicMap");
  ASSERT_NE(strategic, nullptr);
  EXPECT_NE(driver.FindByText("Tap the map to go to a location."), nullptr);
  const Engine::Rect square = driver.ScreenRect(*strategic);
  EXPECT_NEAR(square.width, square.height, 0.5f);
  // Three quarters across and a quarter down the world.
  driver.FingerDown(0, {square.x + 2 + 0.75f * (square.width - 4), square.y + 2 + 0.75f * (square.height - 4)});
  driver.FingerUp(0, {square.x + 2 + 0.75f * (square.width - 4), square.y + 2 + 0.75f * (square.height - 4)});
  EXPECT_FLOAT_EQ(View()->Zoom(), LegacyWorldMap::MiniMapZoom);
  EXPECT_NEAR(View()->Centre().x, 749.25f, 0.6f);
  EXPECT_NEAR(View()->Centre().y, 249.75f, 0.6f);
  EXPECT_EQ(View()->Highlighted, nullptr);
  runtime.Step(0.05);
  EXPECT_EQ(driver.FindByName("StrategicMap"), nullptr) << "the card closes";
  EXPECT_EQ(driver.FindByName("FrontierOverview"), nullptr) << "hidden from zoom 14 on";
  Hooks<SheetHostHooks>().FocusWorldMap({{500, 500}, 8});
  EXPECT_NE(driver.FindByName("FrontierOverview"), nullptr);
}

// The card in each language on the phone's screen.
class LegacyWorldMapCardTest : public LegacyWorldMapTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LegacyWorldMapCardTest, TheMiniMapCardShowsWholeBelowTheTools) {
  Open(GetParam());
  ASSERT_TRUE(driver.Click(*driver.FindByName("FrontierOverview")));
  GameObject* card = driver.FindByName("MiniMapCard");
  ASSERT_NE(card, nullptr);
  const Engine::Rect shown = driver.ScreenRect(*hud->Sheets().Modal()->FindChild("Viewport"));
  const Engine::Rect screen({0, 0}, {390, 844});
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
    EXPECT_LE(Engine::UI::LayoutUtility::GetPreferredHeight(*text->GetRectTransform()),
              driver.ScreenRect(text->GetGameObject()).height + 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LegacyWorldMapCardTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "English" : "Turkish"; });

TEST_F(LegacyWorldMapTest, WithoutAWorldTheMapShowsTheSceneryAndTheCentre) {
  ASSERT_TRUE(StartHud(runtime, false));
  hud->Context().SetSession(nullptr);
  log.Clear();
  Hooks<ReopenHooks>().ShowWorldMap();
  ASSERT_NE(View(), nullptr);
  for (const auto& marker : View()->Markers)
    EXPECT_TRUE(marker->Kind == "water" || marker->Kind == "gun" || marker->Kind == "centre") << marker->Kind;
  EXPECT_EQ(
      std::count_if(View()->Markers.begin(), View()->Markers.end(), [](const auto& m) { return m->Kind == "centre"; }),
      1);
  EXPECT_EQ(View()->Centre(), Vector2(500, 500)) << "no colony cell: the world's middle";
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[LegacyWorldMap]"), 1);
  EXPECT_EQ(log.Entries().size(), 1u) << "one log line";
  hud->Context().SetSession(session);
}

}  // namespace
}  // namespace QuarnHalvane::UI
