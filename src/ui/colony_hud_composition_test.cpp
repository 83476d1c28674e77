/*
 * Plays the whole HUD with its screen families together, where one family's screen shows or opens
 * another's. Tests start the HUD offline, press objects by name and then read three things: what
 * is drawn, which sheet is open, and which commands reached the client. Where a scenario starts
 * with requests in flight, these are answered first, so that later counts hold only the scenario's
 * own commands. Screens are rebuilt as they change, so objects are looked up again after an answer
 * or a change of sheet.
 */
#include "ui/colony_hud_composition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/unit_production_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/building_manager_jobs.h"
#include "economy/buildings/prologue_support.h"
#include "economy/items/quick_finish.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "testing/server_colony_economy_seam.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/menus/navigation_drawer.h"
#include "ui/screens/world/legacy_world_map.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Engine::Vector2;

// Searches depth first and does not test the object itself: each child's name is tried before the
// child's own subtree. Null when nothing matches. It serves names that may occur more than once in
// the HUD, by starting from the part that is meant.
GameObject* Descendant(GameObject& object, const std::string& name) {
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    GameObject* child = object.Child(i);
    if (child->Name() == name) return child;
    if (GameObject* found = Descendant(*child, name)) return found;
  }
  return nullptr;
}

// The whole HUD over a new colony of the shipped data, played through its screen.
class ColonyHudCompositionTest : public ::testing::TestWithParam<bool>, public Testing::OfflineHud {
 public:
  ColonyHudCompositionTest() : OfflineHud(ColonyHudComposition::Rows()) {}

  // Null while another sheet has replaced the map, so the view is asked for again after each
  // change of sheet.
  WorldAtlasGraphic* View() { return hud->Feature<LegacyWorldMap>().AtlasView(); }
  // Goes from the world to the view's own space and from there to the screen. The result holds for
  // the present centre and zoom only, and has to be worked out again after a pan or a zoom.
  Vector2 OnScreen(Vector2 world) {
    const Vector2 local = View()->MapPoint(world.x, world.y);
    return View()->GetRectTransform()->LocalToScreenPoint(local);
  }
  // Down and up at one point, with no movement between, so it is a tap and not a drag.
  void Tap(Vector2 at) {
    ui.FingerDown(0, at);
    ui.FingerUp(0, at);
  }

  // The UI driver's initialiser takes this runtime, so it has to be declared first.
  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

TEST_P(ColonyHudCompositionTest, TheWorldButtonShowsTheLocalWorldAroundTheColony) {
  const bool english = GetParam();
  ASSERT_TRUE(StartHud(runtime, english));
  GameObject* world = ui.FindByName("Nav_3");
  ASSERT_NE(world, nullptr);
  ASSERT_TRUE(ui.IsInteractable(*world));
  ASSERT_TRUE(ui.Click(*world));
  EXPECT_EQ(Title(), english ? "World map" : "Dünya haritası");
  ui.Frame();
  WorldAtlasGraphic* view = View();
  ASSERT_NE(view, nullptr);
  const Core::WorldCoordinate& cell = session->PlayerColony();
  // The half puts the point in the middle of the colony's cell: cell (412, 97) gives (412.5,
  // 97.5).
  const Vector2 home{static_cast<float>(cell.X()) + 0.5f, static_cast<float>(cell.Y()) + 0.5f};
  EXPECT_EQ(view->Centre(), home);
  EXPECT_FLOAT_EQ(view->Zoom(), 5);
  EXPECT_EQ(view->Highlighted, nullptr);

  // A drag pans: the ground under the finger goes with it (towards the middle of the world, so
  // that the world's edge does not hold it).
  const Vector2 grabbed{home.x, home.y};
  // The same world point is measured before and after the drag, so the difference is exactly how
  // far the map moved.
  const Vector2 from = OnScreen(grabbed);
  // The world's y grows down the screen while the screen's own y grows up, hence the opposite
  // signs. A colony at (120, 300) is dragged by (−60, 30), left and up, which brings larger x and
  // larger y into view.
  const Vector2 moved{home.x < 500 ? -60.0f : 60.0f, home.y < 500 ? 30.0f : -30.0f};
  ui.FingerDrag(0, from, from + moved, 6);
  const Vector2 now = OnScreen(grabbed);
  EXPECT_NEAR(now.x, from.x + moved.x, 0.5f);
  EXPECT_NEAR(now.y, from.y + moved.y, 0.5f);

  ASSERT_TRUE(ui.Click(*ui.FindByName("WorldZoomIn")));
  // One press in takes 5 to 7.5, and one press out undoes it exactly.
  EXPECT_NEAR(view->Zoom(), 7.5f, 1e-4);
  ASSERT_TRUE(ui.Click(*ui.FindByName("WorldZoomOut")));
  EXPECT_NEAR(view->Zoom(), 5, 1e-4);

  ASSERT_TRUE(ui.Click(*ui.FindByName("WorldFilter_npc")));
  EXPECT_EQ(view->Filter, "npc");

  // The creature the player sees nearest the colony, brought into view and tapped.
  WorldAtlasGraphic::MarkerRef creature;
  // Starts at the largest float so that the first creature is taken whatever its distance. At
  // equal distances the earlier marker stays.
  float nearest = std::numeric_limits<float>::max();
  for (const WorldAtlasGraphic::MarkerRef& marker : view->Markers) {
    // The kind is tested here as well, so the choice does not rest on what the filter leaves among
    // the markers.
    if (marker->Kind != "npc") continue;
    const float distance = std::hypot(marker->Position.x - home.x, marker->Position.y - home.y);
    if (distance < nearest) {
      nearest = distance;
      creature = marker;
    }
  }
  ASSERT_NE(creature, nullptr);
  // The map is centred 20 across and 10 up from the creature, not on it, so the tap succeeds only
  // if the tapped point is turned back into the right place on the world.
  view->Focus(creature->Position.x + 20, creature->Position.y - 10, 5);
  Tap(OnScreen(creature->Position));
  EXPECT_EQ(view->Highlighted, creature);
  // The feature must hold the very marker that the view highlights, since the two are kept in
  // different objects.
  EXPECT_EQ(hud->Feature<LegacyWorldMap>().MapSelection(), creature);
  runtime.Step(0.05);
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(english ? "world_atlas_en.png" : "world_atlas_tr.png").string()).ok);

  ASSERT_TRUE(ui.Click(*ui.FindByName("FrontierOverview")));
  GameObject* strategic = ui.FindByName("StrategicMap");
  ASSERT_NE(strategic, nullptr);
  ASSERT_TRUE(
      ui.RenderPng(Testing::ArtifactPath(english ? "world_atlas_card_en.png" : "world_atlas_card_tr.png").string()).ok);
  // The tap below leaves out a border of 2 on each side. On a square 204 wide it lands 2 + 0.25 ×
  // 200 = 52 from the left edge.
  const Engine::Rect square = ui.ScreenRect(*strategic);
  // A quarter across and a quarter up from the bottom: (250, 750) on the world.
  Tap({square.x + 2 + 0.25f * (square.width - 4), square.y + 2 + 0.25f * (square.height - 4)});
  // The expected values are quarters of 999, the last coordinate: 0.25 × 999 = 249.75 across, and
  // 0.75 × 999 = 749.25 down, as y counts from the top. The tolerance of 0.6 also takes in 250 and
  // 750.
  EXPECT_NEAR(view->Centre().x, 249.75f, 0.6f);
  EXPECT_NEAR(view->Centre().y, 749.25f, 0.6f);
  EXPECT_FLOAT_EQ(view->Zoom(), 22);

  // Searched for under the open sheet, so that an object of the same name elsewhere in the HUD is
  // not pressed instead.
  GameObject* back = Descendant(*hud->Sheets().Modal(), "Back");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(ui.Click(*back));
  EXPECT_EQ(Title(), "<no sheet>") << "back returns to the colony";
}

TEST_P(ColonyHudCompositionTest, ASheetOpenedFromTheWorldGoesBackToWhereTheMapLooked) {
  ASSERT_TRUE(StartHud(runtime, GetParam()));
  ASSERT_TRUE(ui.Click(*ui.FindByName("Nav_3")));
  // Far from what a newly opened map shows, which is the colony at zoom 5, so the values found
  // after going back can only be remembered ones.
  View()->Focus(640, 210, 9);
  // The menu is opened inside FromWorld, which is what makes the next BackSheet return to the map.
  hud->Sheets().FromWorld([this] { hud->Context().Hooks().OpenMenu(); });
  ASSERT_EQ(View(), nullptr) << "the menu replaced the map";
  hud->Sheets().BackSheet();
  ASSERT_NE(View(), nullptr);
  EXPECT_NEAR(View()->Centre().x, 640, 1e-3);
  EXPECT_NEAR(View()->Centre().y, 210, 1e-3);
  EXPECT_FLOAT_EQ(View()->Zoom(), 9);
}

// Here each test owns its runtime and UI driver as locals, since one of them starts several HUDs
// in turn. A test therefore ends its HUD itself, before the runtime goes out of scope.
class ColonyHudFamiliesTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  ColonyHudFamiliesTest() : OfflineHud(ColonyHudComposition::Rows()) {}
};

// The families meet only through the hooks: the building screen's dock of a busy building gets the
// premium finish of the speed-up family beside its speed-up button, which opens that family's sheet.
TEST_F(ColonyHudFamiliesTest, ABusyBuildingsDockSplitsIntoThePremiumFinishAndTheSpeedupSheet) {
  Testing::FrameDriver runtime;
  ASSERT_TRUE(StartHud(runtime, false, true));
  while (client.InFlight() > 0) client.AnswerNext();
  // No request is in flight any more; the step gives the HUD a frame with the answers before the
  // building is changed.
  runtime.Step(0.02);
  Economy::BuildingInstance& centre = *session->Buildings()->CommandCenterInstance();
  const int64_t now = session->Clock()->Now();
  // Started 60 seconds ago and due in 600: the upgrade is under way, with 600 seconds left to be
  // priced.
  centre.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 60, now + 600));
  hud->Context().HooksOf<BuildingHooks>().ShowBuilding(&centre);
  runtime.StepFrames(2, 0.3);
  Testing::UiDriver ui{runtime};
  Engine::GameObject* row = ui.FindByName("FinishActions");
  ASSERT_NE(row, nullptr);
  // The order in the row matters to the checks below: the premium finish comes first, the speed-up
  // button second.
  ASSERT_EQ(row->ChildCount(), 2u);
  // The button's last text holds the caption and the price on two lines; the 600 seconds left cost
  // 2 Velix.
  EXPECT_EQ(ui.TextsOf(*row->Child(0)).back(), "Velix ile bitir\n2 Velix");
  EXPECT_TRUE(ui.IsInteractable(*row->Child(0)));
  EXPECT_EQ(ui.TextsOf(*row->Child(1)).back(), "Hızlandırma");
  ASSERT_TRUE(ui.Click(*row->Child(1)));
  EXPECT_EQ(Title(), "Hızlandırma");
  ASSERT_NE(ui.FindByName("SpeedupSummary"), nullptr);
  End(runtime);
}

// The drawer's Status tab opens with the speed-up family's builder slots: their Velix sends the
// job to the server, and a wallet too short for it opens the store, whose way back is the drawer.
TEST_F(ColonyHudFamiliesTest, TheDrawersBuilderSlotsFinishOnTheServerAndTheStoreComesBackToTheDrawer) {
  Testing::FrameDriver runtime;
  ASSERT_TRUE(StartHud(runtime, true, true));
  while (client.InFlight() > 0) client.AnswerNext();
  runtime.Step(0.02);
  Economy::BuildingInstance& centre = *session->Buildings()->CommandCenterInstance();
  const int64_t now = session->Clock()->Now();
  centre.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 60, now + 600));
  std::function<void()> storeBack;
  // Replaces the hook with one that opens nothing and keeps the way back, so the test can walk it
  // when it chooses. It must be in place before the press that asks for the store.
  hud->Context().HooksOf<DrawerHooks>().OpenShopPage = [&](const std::string&, std::function<void()> back) {
    storeBack = std::move(back);
  };
  NavigationDrawer& drawer = hud->Feature<NavigationDrawer>();
  drawer.OpenCommandDrawer(0);
  runtime.StepFrames(2, 0.3);
  Testing::UiDriver ui{runtime};
  Engine::GameObject* velix = ui.FindByName("QueueVelix:0");
  ASSERT_NE(velix, nullptr) << "the builder slots head the Status tab";
  ASSERT_TRUE(ui.IsInteractable(*velix));
  ASSERT_TRUE(ui.Click(*velix));
  // One press, one command. The count is not reset, so the later check for 1 means that nothing
  // was added.
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  EXPECT_EQ(client.colonyCommands[0].action, "speedup");
  EXPECT_EQ(client.colonyCommands[0].values.Find("job")->AsString(), Economy::BuildingJobKey(centre));
  EXPECT_EQ(client.colonyCommands[0].values.Find("mode")->AsString(), "velix");
  // The command has to be answered before the wallet is emptied, so that the second press does not
  // meet a job still waiting for the server.
  client.AnswerNext();
  runtime.StepFrames(2, 0.3);

  // Nothing left to pay with: the store opens instead, and nothing is sent.
  Economy::DiamondWallet& wallet = *session->Diamond();
  // Spends exactly what is there, which leaves nothing for any finish that costs Velix.
  ASSERT_TRUE(wallet.TrySpend(wallet.Available()));
  // The drawer may have been drawn again since the answer, so the button is fetched anew instead
  // of pressing the old pointer.
  velix = ui.FindByName("QueueVelix:0");
  ASSERT_NE(velix, nullptr);
  ASSERT_TRUE(ui.Click(*velix));
  EXPECT_EQ(client.colonyCommands.size(), 1u);
  ASSERT_TRUE(storeBack);
  // A bare sheet takes the store's place, so that the way back has something to close.
  hud->Sheets().OpenSheet("Store");
  // Toggling a closed drawer would open it, hence the question first. With the drawer shut, the
  // check after storeBack shows that it was storeBack that opened it.
  if (drawer.DrawerShowing()) drawer.ToggleDrawer();
  ASSERT_FALSE(drawer.DrawerShowing());
  storeBack();
  EXPECT_EQ(Title(), "<no sheet>") << "the store closes";
  EXPECT_TRUE(drawer.DrawerShowing());
  EXPECT_NE(ui.FindByName("QueueVelix:0"), nullptr) << "on its first tab";
  End(runtime);
}

// The guide's entries in the menu and the drawer resume the route while it runs; once it is
// handed over, with no lessons to take up, they are drawn disabled.
TEST_F(ColonyHudFamiliesTest, TheGuidesEntriesAreDisabledOnceTheRouteIsHandedOver) {
  for (const auto& [english, handedOver] : {std::pair{true, false}, std::pair{true, true}, std::pair{false, true}}) {
    SCOPED_TRACE(std::string(english ? "en, " : "tr, ") + (handedOver ? "handed over" : "the route runs"));
    // Each case gets a data folder of its own, so a route handed over in one case is not found
    // again in the next.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    ASSERT_TRUE(StartHud(runtime, english));
    if (handedOver) {
      // Handing over takes both calls in this order: the route is finished, then its completion
      // acknowledged.
      session->Prologue()->Finish(session->Clock()->Now());
      session->Prologue()->AcknowledgeCompletion();
    }
    Testing::UiDriver ui{runtime};
    hud->Context().Hooks().OpenMenu();
    runtime.Step(0.02);
    Engine::GameObject* menuEntry = ui.FindByName("SelvinGuide");
    ASSERT_NE(menuEntry, nullptr);
    // Written as an equality so that one line checks both ways: enabled while the route runs,
    // disabled afterwards.
    EXPECT_EQ(ui.IsInteractable(*menuEntry), !handedOver);
    if (handedOver)
      ASSERT_TRUE(
          ui.RenderPng(Testing::ArtifactPath(std::string("main_menu_handed_over_") + (english ? "en" : "tr") + ".png")
                           .string())
              .ok);
    hud->Feature<NavigationDrawer>().OpenCommandDrawer(0);
    runtime.Step(0.02);
    Engine::GameObject* drawerRow = ui.FindByName("Tutorial");
    ASSERT_NE(drawerRow, nullptr);
    EXPECT_EQ(ui.IsInteractable(*drawerRow), !handedOver);
    End(runtime);
    // The next case starts a session of its own, so this one's object is destroyed here, with a
    // step for the destruction to take effect while the runtime still lives.
    Engine::Object::Destroy(&session->GetGameObject());
    runtime.Step(0.05);
  }
}

class ColonyHudFamiliesLanguageTest : public ::testing::TestWithParam<bool>, public Testing::OfflineHud {
 public:
  ColonyHudFamiliesLanguageTest() : OfflineHud(ColonyHudComposition::Rows()) {}
};

// The drawer's running warship lane gets the speed-up family's quick block, in the HUD's
// language, and its quick use goes to the server as the lane's command.
TEST_P(ColonyHudFamiliesLanguageTest, TheDrawersRunningWarshipLaneShowsTheMilitaryQuickActions) {
  const bool english = GetParam();
  Testing::FrameDriver runtime;
  ASSERT_TRUE(StartHud(runtime, english, true));
  while (client.InFlight() > 0) client.AnswerNext();
  Testing::ServerColonyEconomySeam::Set(*session, true);
  Economy::BuildingManager& buildings = *session->Buildings();
  const Core::BuildingDefinition* shipyard = session->Database()->GetBuilding("SpaceShipyard");
  // The lane belongs to a shipyard, so one is built first: level 1, idle and in its next free
  // fixed slot, which must exist because the result is dereferenced.
  buildings.Create(shipyard, *buildings.NextFixedSlot(shipyard), 1, Core::ConstructionState::Idle);
  const std::string laneId = "SpaceShipyard:Raider:Production";
  const int64_t now = session->Clock()->Now();
  Core::ProductionLaneSaveData row;
  row.LaneId = laneId;
  row.UnitId = "Unit_Raider";
  row.Quantity = 4;
  row.JobId = "job-31";
  // The times agree with each other: 200 seconds gone and 1'000 to come make the 1'200 scheduled.
  row.StartedAt = now - 200;
  row.CompletesAt = now + 1'000;
  row.ScheduledSeconds = 1'200;
  row.State = Core::ProductionLaneState::Active;
  row.ServerOwned = true;
  Core::UnitProductionSaveData saved;
  saved.Lanes.push_back(row);
  // The lane comes in the way a saved one does, through LoadFrom, so no order has to be placed and
  // paid for first.
  session->UnitProduction()->LoadFrom(session->Fleet(), &saved);
  runtime.Step(0.02);

  NavigationDrawer& drawer = hud->Feature<NavigationDrawer>();
  drawer.OpenCommandDrawer(0);
  runtime.StepFrames(2, 0.3);
  Testing::UiDriver ui{runtime};
  GameObject* block = ui.FindByName("MilitaryQuick:" + laneId);
  ASSERT_NE(block, nullptr);
  // These names do not carry the lane, so they are searched for inside this lane's block.
  GameObject* quick = Descendant(*block, "MilitaryQuick");
  GameObject* velix = Descendant(*block, "MilitaryVelix");
  GameObject* refresh = Descendant(*block, "MilitaryRefresh");
  ASSERT_TRUE(quick && velix && refresh);
  // The expected price comes from the game's own rule for the 1'000 seconds left, so a change of
  // prices does not break the caption check. The check for at least 1 matters later: a free finish
  // would not need the store.
  const int64_t cost = Economy::QuickFinish::VelixCost(1'000);
  ASSERT_GE(cost, 1);
  const auto L = [english](const char* tr, const char* en) { return std::string(english ? en : tr); };
  EXPECT_EQ(ui.TextsOf(*quick).back(), L("HIZLI KULLAN", "QUICK USE"));
  EXPECT_EQ(ui.TextsOf(*velix).back(), L("VELIX İLE BİTİR · ", "FINISH WITH VELIX · ") + std::to_string(cost));
  EXPECT_EQ(ui.TextsOf(*refresh).back(), L("DURUMU YENİLE", "REFRESH STATUS"));
  EXPECT_TRUE(ui.IsInteractable(*quick));
  EXPECT_TRUE(ui.IsInteractable(*velix));

  // Scrolled until the whole block shows, as a player would to reach it.
  const auto scrollTo = [&](GameObject& shownBlock) {
    GameObject* viewport = hud->Context().Drawer()->Find("NavigationDrawer/DrawerViewport");
    if (!viewport) return false;
    auto* scroll = viewport->GetComponent<Engine::UI::ScrollRect>();
    // The block's top and bottom must both lie within the viewport, so a block that is half
    // showing does not count.
    const auto inView = [&] {
      const Engine::Rect shown = ui.ScreenRect(*viewport);
      const Engine::Rect drawn = ui.ScreenRect(shownBlock);
      return drawn.YMin() >= shown.YMin() && drawn.YMax() <= shown.YMax();
    };
    // Position 1 is the top of the list, and each turn goes down by 0.02, about fifty positions in
    // all. The frame after each move lets the block take its new place before it is measured. A
    // block already in view is not moved at all.
    for (float at = 1; at >= 0 && !inView(); at -= 0.02f) {
      scroll->SetVerticalNormalizedPosition(at);
      runtime.StepFrames(1, 0.02);
    }
    // Measured once more after the loop, as running out of positions also ends it; a block taller
    // than the viewport gives false.
    return inView();
  };
  ASSERT_TRUE(scrollTo(*block));
  ASSERT_TRUE(
      ui.RenderPng(
            Testing::ArtifactPath(std::string("drawer_military_quick") + (english ? "_en" : "_tr") + ".png").string())
          .ok);

  ASSERT_TRUE(ui.Click(*quick));
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  const auto& sent = client.colonyCommands[0];
  EXPECT_EQ(sent.action, "speedup");
  // The job is named by its lane and its own id, "lane:SpaceShipyard:Raider:Production:job-31", so
  // the command is tied to this job and not just to the lane.
  EXPECT_EQ(sent.values.Find("job")->AsString(), "lane:" + laneId + ":job-31");
  EXPECT_EQ(sent.values.Find("mode")->AsString(), "quick");
  EXPECT_FALSE(sent.values.Find("paused")->AsBool());
  // The key is sent with a null value rather than left out; Find would otherwise have nothing to
  // dereference.
  EXPECT_TRUE(sent.values.Find("item")->IsNull());
  client.AnswerNext();
  runtime.StepFrames(2, 0.3);
  EXPECT_TRUE(drawer.DrawerShowing()) << "the drawer is drawn again, not closed";
  // The answer had the drawer drawn again, so the old block pointer is replaced before it is
  // scrolled to and pressed below.
  block = ui.FindByName("MilitaryQuick:" + laneId);
  ASSERT_NE(block, nullptr);

  // A wallet too short for the Velix finish opens the store, whose way back is the drawer.
  std::function<void()> storeBack;
  hud->Context().HooksOf<DrawerHooks>().OpenShopPage = [&](const std::string&, std::function<void()> back) {
    storeBack = std::move(back);
  };
  Economy::DiamondWallet& wallet = *session->Diamond();
  ASSERT_TRUE(wallet.TrySpend(wallet.Available()));
  // The redrawn drawer need not stand where it was scrolled to before, so the block is brought
  // into view again before the press.
  ASSERT_TRUE(scrollTo(*block));
  ASSERT_TRUE(ui.Click(*Descendant(*block, "MilitaryVelix")));
  EXPECT_EQ(client.colonyCommands.size(), 1u) << "nothing is sent";
  ASSERT_TRUE(storeBack);
  hud->Sheets().OpenSheet("Store");
  // Opening the sheet is enough to close the drawer here, so its showing again below is the work
  // of storeBack.
  ASSERT_FALSE(drawer.DrawerShowing());
  storeBack();
  EXPECT_EQ(Title(), "<no sheet>");
  EXPECT_TRUE(drawer.DrawerShowing());
  EXPECT_NE(ui.FindByName("MilitaryQuick:" + laneId), nullptr);
  End(runtime);
}

// The last argument names the runs by language, so a failure reads "English" or "Turkish" instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Languages, ColonyHudFamiliesLanguageTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "Turkish"; });

INSTANTIATE_TEST_SUITE_P(Languages, ColonyHudCompositionTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "Turkish"; });

}  // namespace
}  // namespace QuarnHalvane::UI
