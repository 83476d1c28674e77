/*
 * Runs the navigation drawer inside a whole HUD over a game session on a fake clock, and checks
 * what its rows say, whether they can be pressed and where they lead. A test puts the session in a
 * state, fills hook slots with recorders, opens the drawer through the chrome's actions and steps
 * frames so that the HUD's refresh runs the rows' updates. Whatever decides which rows exist must
 * be set before the opening, while texts, fills and colours of drawn rows follow at a later
 * refresh. Widgets are found by object name, so the names and paths used here are a contract with
 * the drawing code. Loops that need a fresh session start and end a HUD for each case.
 */
#include "ui/screens/menus/navigation_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "alliance/alliance_service.h"
#include "arsenal/arsenal_service.h"
#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/save/arsenal_save_data.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/dssa_progress_state.h"
#include "core/save/player_progression_data.h"
#include "core/save/research_save_data.h"
#include "core/save/unit_production_save_data.h"
#include "core/time_provider.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_driver.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/guide_hooks.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/screens/menus/menu_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;

// Lane ids have three parts joined by colons. The first names the producer's building and the last
// the kind of grid, and Lane() cuts both out of the id to find the card, so a change of format
// here breaks that lookup too.
constexpr const char* RaiderLane = "SpaceShipyard:Raider:Production";
constexpr const char* CivilLane = "CivilianShipyard:Civilian:Production";
constexpr const char* RaiderRepairLane = "SpaceShipyard:Raider:Repair";
constexpr const char* RobotLane = "RobotFoundry:Robot:Production";

// The HUD with the menus family over a new colony of the shipped game data on a fake clock.
class NavigationDrawerTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  NavigationDrawerTest() : OfflineHud(MenuScreens::Rows()) {}

  // Returns void because ASSERT_TRUE can stand only in a function that does. The short step lets
  // the new HUD go through one frame before a test opens the drawer on it.
  void Start(Testing::FrameDriver& runtime, bool english = true) {
    ASSERT_TRUE(StartHud(runtime, english));
    runtime.Step(0.02);
  }
  // Asked of the HUD on each call instead of being kept, so a test that starts one HUD after
  // another gets the drawer of the current one.
  NavigationDrawer& Drawer() { return hud->Feature<NavigationDrawer>(); }
  template <class Group>
  Group& HooksOf() {
    return hud->Context().HooksOf<Group>();
  }
  CommandChrome& Chrome() { return hud->Chrome(); }
  int64_t Now() { return session->Clock()->Now(); }
  // Needs the session to run on the fake time provider: the cast to a reference throws
  // std::bad_cast on any other.
  void Advance(int64_t seconds) { dynamic_cast<Core::FakeTimeProvider&>(*session->TimeProvider()).Advance(seconds); }
  bool Showing() { return Drawer().DrawerShowing(); }
  std::string Heading() {
    GameObject* drawer = hud->Context().Drawer();
    GameObject* title = drawer ? drawer->Find("NavigationDrawer/DrawerHeader/Title") : nullptr;
    return title ? title->GetComponent<Engine::UI::Text>()->GetText() : "<none>";
  }

  // The drawer list's row and one of its texts.
  GameObject* Row(const std::string& id) {
    // Looks among the direct children of the list alone and gives null both for a row that is not
    // there and for a list that is not there. Tests use the null to prove that a row was not
    // drawn.
    Engine::UI::RectTransform* content = Drawer().DrawerContent();
    return content ? content->GetGameObject().FindChild(id) : nullptr;
  }
  std::string Text(const std::string& row, const std::string& child) {
    GameObject* found = Row(row);
    GameObject* text = found ? found->FindChild(child) : nullptr;
    return text ? text->GetComponent<Engine::UI::Text>()->GetText() : "<none>";
  }
  std::string Status(const std::string& row) { return Text(row, "Status"); }
  // The child names in sibling order, which the tests take as the order from top to bottom.
  // Without a list the loop ends at once and the result is empty.
  std::vector<std::string> Rows() {
    std::vector<std::string> ids;
    Engine::UI::RectTransform* content = Drawer().DrawerContent();
    for (size_t i = 0; content && i < content->GetGameObject().ChildCount(); ++i)
      ids.push_back(content->GetGameObject().Child(i)->Name());
    return ids;
  }
  // Builds the path from the id's outer parts. For "SpaceShipyard:Raider:Repair" the first colon
  // ends "SpaceShipyard" and the last one precedes "Repair", so the card is sought at
  // "LaneGrid:SpaceShipyard:Repair/DrawerLane:SpaceShipyard:Raider:Repair".
  GameObject* Lane(const std::string& laneId) {
    Engine::UI::RectTransform* content = Drawer().DrawerContent();
    return content ? content->GetGameObject().Find("LaneGrid:" + laneId.substr(0, laneId.find(':')) + ":" +
                                                   laneId.substr(laneId.rfind(':') + 1) + "/DrawerLane:" + laneId)
                   : nullptr;
  }

  // Puts the building up directly, with no cost or building time. The next fixed slot is
  // dereferenced as it comes, so the id must be in the database and its type must still have a
  // slot free.
  void Build(const char* id, int32_t level = 1) {
    Economy::BuildingManager& buildings = *session->Buildings();
    const Core::BuildingDefinition* kind = session->Database()->GetBuilding(id);
    buildings.Create(kind, *buildings.NextFixedSlot(kind), level, Core::ConstructionState::Idle);
  }
  // Puts one lane's job in the state asked for, leaving the other lanes empty.
  void LaneJob(const std::string& laneId, Core::ProductionLaneState laneState, int64_t remaining, bool stalled = false,
               bool paused = false, bool serverOwned = false) {
    Core::ProductionLaneSaveData row;
    row.LaneId = laneId;
    // The unit has to suit the lane: the civil and the robot lane get their own, and every other
    // id, the repair lane's included, falls through to the raider.
    row.UnitId = laneId == CivilLane ? "Unit_Hauler" : laneId == RobotLane ? "Unit_Robot" : "Unit_Raider";
    row.ServerOwned = serverOwned;
    row.Quantity = 5;
    row.JobId = "job-7";
    // The start is fixed at 300 s ago and the schedule at 400 s, so the times agree when
    // `remaining` is 100. A value of zero or less puts the end at or before the present, as the
    // cases awaiting collection need.
    row.StartedAt = Now() - 300;
    row.CompletesAt = Now() + remaining;
    row.ScheduledSeconds = 400;
    row.State = laneState;
    row.EnergyStalled = stalled;
    row.PlayerPaused = paused;
    Core::UnitProductionSaveData saved;
    saved.Lanes.push_back(row);
    // The job comes in as a restored save and not by starting production, so it needs neither
    // resources nor a building. That is how a case can have a lane running whose producer is not
    // built.
    session->UnitProduction()->LoadFrom(session->Fleet(), &saved);
  }
  void Research(bool running, bool stalled = false) {
    Core::ResearchSaveData saved;
    if (running) {
      saved.ActiveResearchId = "R2_MetalProduction";
      saved.ActiveTargetLevel = 1;
      // Begun 1,800 s ago with 5,400 s to go, the job lasts 7,200 s in all: a quarter is done and
      // 1h 30m is left, the figures the research card is checked against.
      saved.ActiveStartTimestamp = Now() - 1'800;
      saved.ActiveEndTimestamp = Now() + 5'400;
      saved.ActiveEnergyStalled = stalled;
    }
    session->Research()->LoadFromSnapshot(&saved, std::nullopt);
  }
  // The bar's progress is the right anchor of its fill, from 0 for empty to 1 for full. A missing
  // fill gives -1, which no expected fraction can match within the tolerance.
  static float Fill(GameObject& card, const std::string& track) {
    GameObject* fill = card.Find(track + "/Fill");
    return fill ? fill->GetComponent<Engine::UI::RectTransform>()->AnchorMax().x : -1;
  }
  // Unlike Fill, this takes the fill to be there, so call it for a track that the card is known to
  // have.
  static Engine::Color FillColour(GameObject& card, const std::string& track) {
    return card.Find(track + "/Fill")->GetComponent<Engine::UI::Image>()->GetColor();
  }

  // What the recorders in the hook slots were asked to do, in order. The fixture lives through all
  // the cases of a loop, so a case that records something must clear this before the next one
  // starts.
  std::vector<std::string> calls;
};

// The presses go through the chrome's action, as its buttons do. With {1, 0, 0} the first opens
// Fleet, the second redraws on Status and the third, on the tab already showing, hides the drawer;
// tab and heading stay those of Status. With {2, 2, 2} the third press finds the drawer hidden and
// draws it again.
TEST_F(NavigationDrawerTest, TheChromeButtonsToggleTheirTabAndAnotherTabRedraws) {
  struct Case {
    const char* name;
    std::vector<int32_t> presses;
    bool showing;
    int32_t tab;
    const char* heading;
  };
  const Case cases[] = {
      {"status", {0}, true, 0, "STATUS"},
      {"status twice", {0, 0}, false, 0, "STATUS"},
      {"status then fleet", {0, 1}, true, 1, "FLEET"},
      {"tasks, hidden, tasks again", {2, 2, 2}, true, 2, "TASKS"},
      {"fleet then status twice", {1, 0, 0}, false, 0, "STATUS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the runtime and the HUD's start so that, with destruction in reverse order,
    // the case's data folder outlives the runtime that worked on it.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    for (int32_t tab : c.presses) Chrome().GetActions().OpenCommandDrawer(tab);
    EXPECT_EQ(Showing(), c.showing);
    // The drawer, the hook other screens ask and the HUD's overlay flag must agree on whether the
    // drawer shows.
    EXPECT_EQ(HooksOf<DrawerHooks>().DrawerShowing(), c.showing);
    EXPECT_EQ(hud->HasOverlay(), c.showing);
    EXPECT_EQ(Drawer().DrawerTab(), c.tab);
    EXPECT_EQ(Heading(), c.heading);
    // The rail's face marks the tab shown.
    constexpr Engine::Color Selected{0.08f, 0.30f, 0.43f, 1};
    // All three faces are checked, not just the selected one, so a rail that keeps the mark on the
    // tab shown before fails as well.
    for (const auto& [id, tab] :
         {std::pair{"DrawerColony", 0}, std::pair{"DrawerWorld", 1}, std::pair{"DrawerDaily", 2}}) {
      const Engine::Color face = hud->Context().Drawer()->FindChild(id)->GetComponent<Engine::UI::Image>()->GetColor();
      EXPECT_EQ(face, tab == c.tab ? Selected : ColonyHudTables::Surface) << id;
    }
    End(runtime);
  }
}

TEST_F(NavigationDrawerTest, TheDrawerClosesTheOpenSheetUnlessTheWorldMapShowsFullScreen) {
  for (bool fullscreen : {false, true}) {
    SCOPED_TRACE(fullscreen ? "full-screen map" : "a sheet");
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    // Answers for the world map. It has to be filled before the drawer opens, since the opening
    // decides by it whether to close the sheet and which fleet rows to draw.
    HooksOf<SheetHostHooks>().FrontierFullscreen = [fullscreen] { return fullscreen; };
    hud->Sheets().OpenSheet("Map");
    Chrome().GetActions().OpenCommandDrawer(1);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(Title(), fullscreen ? "Map" : "<no sheet>");
    // The map lists the world fleet and the search instead of the march slots.
    EXPECT_EQ(Row("DrawerSharedFleet") != nullptr, fullscreen);
    EXPECT_EQ(Row("DrawerResourceSearch") != nullptr, fullscreen);
    EXPECT_EQ(Row("DrawerFleet:0") == nullptr, fullscreen);
    // A sheet opened over the drawer hides it and keeps it until the next opening.
    hud->Sheets().OpenSheet("Other");
    EXPECT_FALSE(Showing());
    EXPECT_NE(hud->Context().Drawer(), nullptr);
    // No tab is given here: the drawer comes back on the one shown last, which was Fleet.
    Drawer().ToggleDrawer();
    EXPECT_TRUE(Showing());
    EXPECT_EQ(Heading(), "FLEET");
    End(runtime);
  }
}

// One HUD serves the whole table, so each case has to leave the drawer hidden for the next.
TEST_F(NavigationDrawerTest, ATapOutsideThePanelClosesTheDrawerAndOneInsideItDoesNot) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Testing::UiDriver ui{runtime};
  // A spot on the overlay's left margin, beside the panel and below the tab rail.
  Engine::UI::RectTransform& probe = UiBuilder::Create("Probe", *hud->Safe());
  // With both anchors in the parent's lower left corner the offsets are plain coordinates: the
  // probe spans 10 to 30 across and 300 to 320 up. It only marks a place for the click. If the
  // panel's margins change, these numbers must follow.
  probe.SetAnchorMin({0, 0});
  probe.SetAnchorMax({0, 0});
  probe.SetOffsetMin({10, 300});
  probe.SetOffsetMax({30, 320});
  // Inside the panel, in its padding below the list.
  Engine::UI::RectTransform& margin = UiBuilder::Create("Margin", *hud->Safe());
  margin.SetAnchorMin({0, 0});
  margin.SetAnchorMax({0, 0});
  // A strip just 6 units high, from 136 to 142, between the list and the panel's lower edge. It
  // depends on the panel's padding: moved higher it would reach the rows, moved lower it would
  // leave the panel.
  margin.SetOffsetMin({100, 136});
  margin.SetOffsetMax({120, 142});
  struct Case {
    const char* name;
    // A function and not a pointer, because each opening builds the drawer's objects anew; the
    // target can be looked up only once the case's own drawer is drawn.
    std::function<GameObject*()> target;
    bool showing;
  };
  const Case cases[] = {
      {"the panel's header", [&] { return hud->Context().Drawer()->Find("NavigationDrawer/DrawerHeader/Title"); },
       true},
      {"the panel's bottom margin", [&] { return &margin.GetGameObject(); }, true},
      {"the dimmed margin", [&] { return &probe.GetGameObject(); }, false},
      {"the close control", [&] { return hud->Context().Drawer()->Find("NavigationDrawer/DrawerHeader/DrawerClose"); },
       false},
      {"the selected tab", [&] { return hud->Context().Drawer()->Find("DrawerWorld"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chrome().GetActions().OpenCommandDrawer(1);
    // The click goes through the interface's own hit test, so the new drawer is given a frame
    // before anything in it is clicked.
    ui.Frame();
    GameObject* target = c.target();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(ui.Click(*target));
    EXPECT_EQ(Showing(), c.showing);
    // Hides what the case left showing. Otherwise the next case's opening, on the same tab 1,
    // would be the second press on a showing tab and would close the drawer.
    if (Showing()) hud->Context().Drawer()->SetActive(false);
  }
  // Another tab's button redraws on its tab.
  Chrome().GetActions().OpenCommandDrawer(1);
  ui.Frame();
  ASSERT_TRUE(ui.Click(*hud->Context().Drawer()->Find("DrawerDaily")));
  EXPECT_TRUE(Showing());
  EXPECT_EQ(Heading(), "TASKS");
  End(runtime);
}

// The key is sent without a click or a selection beforehand, so the drawer must answer it as soon
// as it shows.
TEST_F(NavigationDrawerTest, EscapeClosesTheDrawerAsItsCloseControlDoes) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Testing::UiDriver ui{runtime};
  Chrome().GetActions().OpenCommandDrawer(0);
  ui.Frame();
  ASSERT_TRUE(Showing());
  ui.Key(Engine::UI::KeyCode::Escape);
  EXPECT_FALSE(Showing());
  End(runtime);
}

TEST_F(NavigationDrawerTest, ARowOfAHiddenOrReplacedDrawerDoesNothing) {
  Testing::FrameDriver runtime;
  Start(runtime);
  HooksOf<BuildingHooks>().OpenBuildings = [this] { calls.push_back("OpenBuildings"); };
  Chrome().GetActions().OpenCommandDrawer(0);
  runtime.Step(0.02);
  Engine::UI::Button* row = Row("Buildings")->GetComponent<Engine::UI::Button>();
  // Hidden from outside, without the drawer's own closing: the drawing and its rows still exist,
  // so the row's action must itself check that the drawer shows.
  hud->Context().Drawer()->SetActive(false);
  row->Press();
  EXPECT_TRUE(calls.empty());
  // Drawn anew: the old drawer's row is a stale one.
  Drawer().ToggleDrawer();
  // Pressed in the same frame as the redraw, before a step follows. A drawer is showing again by
  // now, so a check of visibility alone would let the press through; the action must also know
  // that its own drawing was replaced.
  row->Press();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Showing());
  runtime.Step(0.02);
  Row("Buildings")->GetComponent<Engine::UI::Button>()->Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"OpenBuildings"}));
  // The row hides the drawer before it leads on.
  EXPECT_FALSE(Showing());
  End(runtime);
}

// The arsenal row reads the service, as the jobs sheet does: a save restored with a running craft
// shows it, and the row follows the craft's end.
TEST_F(NavigationDrawerTest, TheArsenalRowReadsARestoredCraft) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Arsenal::ArsenalService& arsenal = *session->Arsenal();
  Core::ArsenalSaveData record;
  record.Craft = Core::ArsenalJobSaveData{};
  record.Craft->IsActive = true;
  record.Craft->EnergyCommitment = 150;
  record.Craft->StartedAt = Now();
  record.Craft->CompletesAt = Now() + 3'600;
  // Loaded before the drawer opens and without any craft being started, so the row can know of it
  // only from the service's restored state.
  arsenal.LoadFrom(&record);
  Chrome().GetActions().OpenCommandDrawer(0);
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Status("DrawerProduction"), "Crafting");
  // Ends the craft by starting the service over, not by the clock, which is still 3,600 s short of
  // the end. The row drawn before must change on a refresh, with no redraw.
  arsenal.StartNew();
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Status("DrawerProduction"), "Idle");
  End(runtime);
}

TEST_F(NavigationDrawerTest, TheArsenalRowOpensTheArsenalOnceItsPanelExistsAndComesBackToTheTab) {
  Testing::FrameDriver runtime;
  Start(runtime);
  // The jobs sheet's opener is filled while the arsenal's is not. The row must stay disabled and
  // must not fall back to this one, which the empty `calls` below proves.
  HooksOf<BuildingHooks>().OpenJobs = [this] { calls.push_back("OpenJobs"); };
  Chrome().GetActions().OpenCommandDrawer(0);
  runtime.Step(0.02);
  Engine::UI::Button* row = Row("DrawerProduction")->GetComponent<Engine::UI::Button>();
  EXPECT_FALSE(row->Interactable());
  EXPECT_FALSE(row->Press());
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Showing());

  std::function<void()> back;
  // Keeps the way back instead of running it, so that the test can first see the drawer hidden and
  // then see it return on the tab it was left from.
  HooksOf<BuildingRouteHooks>().ShowArsenal = [this, &back](std::function<void()> given) {
    calls.push_back("ShowArsenal");
    back = std::move(given);
  };
  runtime.Step(0.02);
  // The same button as before: filling the slot enables the row already drawn, with no redraw in
  // between.
  ASSERT_TRUE(row->Press());
  EXPECT_EQ(calls, std::vector<std::string>{"ShowArsenal"});
  EXPECT_FALSE(Showing());
  ASSERT_TRUE(back);
  back();
  EXPECT_TRUE(Showing());
  EXPECT_EQ(Heading(), "STATUS");
  End(runtime);
}

TEST_F(NavigationDrawerTest, TheStatusTabHeadsWithTheBuilderSlotsAndATabSwitchDropsTheirUpdates) {
  Testing::FrameDriver runtime;
  Start(runtime);
  int builderRefreshes = 0;
  GameObject* drawnInto = nullptr;
  // Takes the place of the builder family, which draws into the drawer's own list and hands its
  // updates over through `updates`. The drawer then owns when they run and when they are dropped.
  HooksOf<DrawerHooks>().DrawBuilderSlots = [&](GameObject* content, std::vector<std::function<void()>>& updates) {
    drawnInto = content;
    UiBuilder::Create("BuilderSlots", Engine::UI::RectTransform::Require(*content));
    updates.push_back([&] { ++builderRefreshes; });
  };
  Chrome().GetActions().OpenCommandDrawer(0);
  EXPECT_EQ(drawnInto, &Drawer().DrawerContent()->GetGameObject());
  ASSERT_FALSE(Rows().empty());
  EXPECT_EQ(Rows().front(), "BuilderSlots");
  // Drawn, then refreshed at once; then with every refresh of the HUD while it shows.
  EXPECT_EQ(builderRefreshes, 1);
  // Each of the two 0.3 s frames brings one refresh, so the count goes from 1 to 3. Other tests
  // step the same way when they wait for a row to follow its source.
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(builderRefreshes, 3);
  hud->Context().Drawer()->SetActive(false);
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(builderRefreshes, 3);
  // Tasks does not call the builder hook, and the updates of the Status drawing went with it: the
  // count stays at 3 although the drawer shows and refreshes again.
  Chrome().GetActions().OpenCommandDrawer(2);
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(builderRefreshes, 3);
  EXPECT_EQ(Row("BuilderSlots"), nullptr);
  End(runtime);
}

TEST_F(NavigationDrawerTest, ARowWhoseUpdateThrowsIsLoggedAndTheRowsAfterItRefresh) {
  Testing::FrameDriver runtime;
  Start(runtime);
  HooksOf<DrawerHooks>().DrawBuilderSlots = [](GameObject*, std::vector<std::function<void()>>& updates) {
    // The builder slots come first on the tab, so this update fails ahead of the others. If the
    // exception were not caught for each update by itself, the rows checked below would be left
    // without their status.
    updates.push_back([] { throw std::runtime_error("slot gone"); });
  };
  Chrome().GetActions().OpenCommandDrawer(0);
  // No DSSA stage is cleared before the first.
  EXPECT_EQ(Status("DrawerDssa"), "Captain XP · Stage 1");
  const size_t owned = session->Captains()->Owned.size();
  EXPECT_EQ(Status("DrawerHall"), std::to_string(owned) + " captains · XP / Shards");
  // Changes the source after the draw: the new count can reach the row only through a refresh that
  // got past the failing update.
  session->Captains()->Owned.emplace_back();
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Status("DrawerHall"), std::to_string(owned + 1) + " captains · XP / Shards");
  // At least one, because the failing update runs at the opening and again at later refreshes; how
  // often the same error is logged is left open.
  EXPECT_GE(log.Count(Engine::LogLevel::Error, "slot gone"), 1);
  End(runtime);
}

TEST_F(NavigationDrawerTest, TheDssaRowNamesTheStageAfterTheHighestCleared) {
  Testing::FrameDriver runtime;
  Start(runtime);
  ASSERT_NE(session->Dssa(), nullptr);
  // Set before the opening, so the first drawing must already read the record: 12 stages cleared
  // means stage 13 is next.
  session->Dssa()->HighestClearedStage = 12;
  Chrome().GetActions().OpenCommandDrawer(0);
  EXPECT_EQ(Status("DrawerDssa"), "Captain XP · Stage 13");
  // The row follows the record as it refreshes, up to the ladder's end.
  session->Dssa()->HighestClearedStage = 750;
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Status("DrawerDssa"), "Captain XP · Completed");
  End(runtime);
}

TEST_F(NavigationDrawerTest, ARowUnderTheFullScreenMapOpensItsScreenWithTheWayBackToTheMap) {
  for (bool fullscreen : {false, true}) {
    SCOPED_TRACE(fullscreen ? "full-screen map" : "colony view");
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    HooksOf<SheetHostHooks>().FrontierFullscreen = [fullscreen] { return fullscreen; };
    HooksOf<SheetHostHooks>().OpenWorld = [this] { calls.push_back("OpenWorld"); };
    // Opens a real sheet instead of recording a call, because the way back under test is attached
    // to the sheet and is taken through BackSheet.
    HooksOf<BuildingHooks>().OpenBuildings = [this] { hud->Sheets().OpenSheet("Buildings"); };
    Chrome().GetActions().OpenCommandDrawer(0);
    runtime.Step(0.02);
    ASSERT_TRUE(Row("Buildings")->GetComponent<Engine::UI::Button>()->Press());
    EXPECT_EQ(Title(), "Buildings");
    hud->Sheets().BackSheet();
    // From the map, going back leads to the world again. From the colony view there is nothing to
    // return to, so the list must be empty.
    EXPECT_EQ(calls, fullscreen ? std::vector<std::string>{"OpenWorld"} : std::vector<std::string>{});
    calls.clear();
    End(runtime);
  }
}

TEST_F(NavigationDrawerTest, ARowWithoutItsScreenIsDrawnDisabledAndLeadsOnceFilled) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Chrome().GetActions().OpenCommandDrawer(2);
  runtime.Step(0.02);
  Engine::UI::Button* vip = Row("DrawerVip")->GetComponent<Engine::UI::Button>();
  // The row is there from the start, but its action is still empty, so the press is refused and
  // reports false. The drawn button picks the action up later without a redraw.
  EXPECT_FALSE(vip->Press());
  Chrome().GetActions().OpenVip = [this] { calls.push_back("OpenVip"); };
  runtime.Step(0.02);
  EXPECT_TRUE(vip->Press());
  EXPECT_EQ(calls, (std::vector<std::string>{"OpenVip"}));
  End(runtime);
}

TEST_F(NavigationDrawerTest, TheGuideRowIsDisabledWhileTheGuideHasNothingToResume) {
  Testing::FrameDriver runtime;
  Start(runtime);
  bool resumable = false;
  // The opener is filled from the beginning, so what disables the row is the guide's answer alone.
  HooksOf<GuideHooks>().OpenTutorial = [this] { calls.push_back("OpenTutorial"); };
  // Captures by reference: the later change of `resumable` reaches the hook, and with it the
  // button already drawn.
  HooksOf<GuideHooks>().GuideResumable = [&resumable] { return resumable; };
  Chrome().GetActions().OpenCommandDrawer(0);
  runtime.Step(0.02);
  Engine::UI::Button* guide = Row("Tutorial")->GetComponent<Engine::UI::Button>();
  EXPECT_FALSE(guide->Interactable());
  EXPECT_FALSE(guide->Press());
  EXPECT_TRUE(Showing());
  resumable = true;
  runtime.Step(0.02);
  ASSERT_TRUE(guide->Press());
  EXPECT_EQ(calls, std::vector<std::string>{"OpenTutorial"});
  End(runtime);
}

// The table fixes which fact wins when several hold. A missing building decides the caption even
// over a running job, whose progress still fills the bar; a player's pause comes before an energy
// stall; and a blocked save disables the card only where a tap would collect.
TEST_F(NavigationDrawerTest, ALaneCardSaysWhatItsLaneDoesNow) {
  const Engine::Color green = CommandChrome::CommandGreen;
  const Engine::Color gold = ColonyHudTables::Gold;
  const Engine::Color ink = ColonyHudTables::Ink;
  const Engine::Color cyan = ColonyHudTables::Cyan;
  using State = Core::ProductionLaneState;
  struct Case {
    const char* name;
    bool built;
    // Without a value no job is loaded and the lane stays empty.
    std::optional<State> state;
    bool stalled;
    bool paused;
    bool saveBlocked;
    const char* caption;
    float fill;
    Engine::Color ink;
    Engine::Color bar;
    bool interactable;
  };
  // 100 s of 400 left: three quarters done.
  const Case cases[] = {
      {"not built, idle", false, std::nullopt, false, false, false, "Not built", 0, green, green, true},
      {"not built, running", false, State::Active, false, false, false, "Not built", 0.75f, ink, cyan, true},
      {"idle", true, std::nullopt, false, false, false, "Idle", 0, green, green, true},
      {"ready", true, State::Collect, false, false, false, "Collect", 1, green, green, true},
      {"ready but saving blocked", true, State::Collect, false, false, true, "Collect", 1, green, green, false},
      {"paused and stalled", true, State::Active, true, true, false, "Paused", 0.75f, gold, gold, true},
      {"stalled", true, State::Active, true, false, false, "Energy!", 0.75f, gold, gold, true},
      {"running", true, State::Active, false, false, false, "1m 40s", 0.75f, ink, cyan, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    if (c.built) Build("SpaceShipyard");
    // A lane to be collected gets an end one second in the past. The others get 100 s, which the
    // running card shows as "1m 40s".
    if (c.state) LaneJob(RaiderLane, *c.state, *c.state == State::Collect ? -1 : 100, c.stalled, c.paused);
    if (c.saveBlocked) session->SetSaveBlockedReason("conflict");
    // The card is read without a frame in between, so the opening itself must leave caption, fill,
    // colours and enabled state right.
    Chrome().GetActions().OpenCommandDrawer(0);
    GameObject* card = Lane(RaiderLane);
    ASSERT_NE(card, nullptr);
    const auto* caption = card->FindChild("Caption")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(caption->GetText(), c.caption);
    EXPECT_NEAR(Fill(*card, "LaneTrack"), c.fill, 0.01f);
    EXPECT_EQ(caption->GetColor(), c.ink);
    EXPECT_EQ(FillColour(*card, "LaneTrack"), c.bar);
    EXPECT_EQ(card->GetComponent<Engine::UI::Button>()->IsInteractable(), c.interactable);
    End(runtime);
  }
}

TEST_F(NavigationDrawerTest, TheEconomyErrorLineFollowsTheDrawAndTheProductionRedrawOnly) {
  Testing::FrameDriver runtime;
  Start(runtime);
  hud->Context().SetAllianceEconomyError("Could not collect. Try again.");
  Chrome().GetActions().OpenCommandDrawer(0);
  GameObject* line = Row("DrawerCollectionStatus");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->ActiveSelf());
  EXPECT_EQ(line->GetComponent<Engine::UI::Text>()->GetText(), "Could not collect. Try again.");
  // Clearing the error does not touch the line, and neither do the two refreshes that follow: the
  // line is not one of the live rows, so it stands until the production redraw reads the error
  // again.
  hud->Context().SetAllianceEconomyError(std::nullopt);
  runtime.StepFrames(2, 0.3);
  EXPECT_TRUE(line->ActiveSelf());
  Drawer().RefreshProductionDrawer();
  EXPECT_FALSE(line->ActiveSelf());
  // A text that looks like markup must appear letter for letter, so the line has rich text
  // switched off.
  hud->Context().SetAllianceEconomyError("<i>late</i>");
  Drawer().RefreshProductionDrawer();
  EXPECT_TRUE(line->ActiveSelf());
  EXPECT_EQ(line->GetComponent<Engine::UI::Text>()->GetText(), "<i>late</i>");
  EXPECT_FALSE(line->GetComponent<Engine::UI::Text>()->SupportRichText());
  End(runtime);
}

TEST_F(NavigationDrawerTest, ALaneCardLeadsByWhatItsLaneDoes) {
  using State = Core::ProductionLaneState;
  struct Case {
    const char* name;
    bool built;
    std::optional<State> state;
    // Each recorder writes its hook's name and arguments into one string, the last number being
    // the tab asked for. All three hooks are filled, so a tap that leads to the wrong screen shows
    // up as a different string and not as silence.
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"not built", false, State::Active, {"OpenBuildingType SpaceShipyard"}},
      {"running", true, State::Active, {"OpenUnitSpeedups SpaceShipyard " + std::string(RaiderLane) + " 0"}},
      {"idle", true, std::nullopt, {"OpenUnitOperations SpaceShipyard 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    // The unbuilt case also has a running job, so the tap must ask about the building first: there
    // is no building instance that the two hooks below could be given.
    HooksOf<BuildingHooks>().OpenBuildingType = [this](const std::string& id) {
      calls.push_back("OpenBuildingType " + id);
    };
    HooksOf<DrawerHooks>().OpenUnitSpeedups = [this](const Economy::BuildingInstance* building, const std::string& lane,
                                                     int32_t tab) {
      calls.push_back("OpenUnitSpeedups " + building->Definition().id + " " + lane + " " + std::to_string(tab));
    };
    HooksOf<BuildingRouteHooks>().OpenUnitOperations = [this](const Economy::BuildingInstance* building, int32_t tab) {
      calls.push_back("OpenUnitOperations " + building->Definition().id + " " + std::to_string(tab));
    };
    if (c.built) Build("SpaceShipyard");
    if (c.state) LaneJob(RaiderLane, *c.state, 100);
    Chrome().GetActions().OpenCommandDrawer(0);
    ASSERT_TRUE(Lane(RaiderLane)->GetComponent<Engine::UI::Button>()->Press());
    EXPECT_EQ(calls, c.calls);
    calls.clear();
    End(runtime);
  }
}

// The quick block belongs to the speed-up family: here a recorder stands in its slot and says
// which lane it was asked for and where.
TEST_F(NavigationDrawerTest, ARunningServerOwnedMilitaryLaneGetsTheQuickBlockBelowItsGrid) {
  using State = Core::ProductionLaneState;
  struct Case {
    const char* name;
    const char* building;
    const char* lane;
    State state;
    bool serverOwned;
    bool built;
    const char* after;  // the grid the block follows; none: no block
  };
  // The first three cases meet all the conditions for a block. Each of the four after them breaks
  // a single one: server ownership, a running state, a military lane, a building that stands.
  const Case cases[] = {
      {"a warship lane", "SpaceShipyard", RaiderLane, State::Active, true, true, "LaneGrid:SpaceShipyard:Production"},
      {"a repair lane", "SpaceShipyard", RaiderRepairLane, State::Active, true, true, "LaneGrid:SpaceShipyard:Repair"},
      {"a robot lane", "RobotFoundry", RobotLane, State::Active, true, true, "LaneGrid:RobotFoundry:Production"},
      {"a local lane", "SpaceShipyard", RaiderLane, State::Active, false, true, nullptr},
      {"a lane awaiting collection", "SpaceShipyard", RaiderLane, State::Collect, true, true, nullptr},
      {"a civilian lane", "CivilianShipyard", CivilLane, State::Active, true, true, nullptr},
      {"a producer not built", "SpaceShipyard", RaiderLane, State::Active, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    std::function<void()> redraw;
    std::function<void()> back;
    // Filled before the drawer opens, because the block is made while the tab is drawn. The two
    // callbacks are kept for use further down, and the parent's name shows that the block has a
    // container of its own.
    HooksOf<DrawerHooks>().MilitaryQuickActions =
        [&](const Economy::ProductionLane& lane, Engine::UI::RectTransform* parent, std::function<void()> drawerRedraw,
            std::function<void()> storeBack) {
          calls.push_back(lane.LaneId() + " in " + (parent ? parent->GetGameObject().Name() : "<none>"));
          redraw = std::move(drawerRedraw);
          back = std::move(storeBack);
        };
    if (c.built) Build(c.building);
    LaneJob(c.lane, c.state, 100, false, false, c.serverOwned);
    Chrome().GetActions().OpenCommandDrawer(0);
    const std::string block = "MilitaryQuick:" + std::string(c.lane);
    const std::vector<std::string> rows = Rows();
    const auto at = std::find(rows.begin(), rows.end(), block);
    if (!c.after) {
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(at, rows.end());
      // The early way out has to end the HUD itself, since `continue` skips the call at the foot
      // of the loop.
      End(runtime);
      continue;
    }
    ASSERT_EQ(calls, std::vector<std::string>{std::string(c.lane) + " in " + block});
    // Must hold before the iterator is dereferenced below; the entry before it is the grid the
    // block belongs to.
    ASSERT_NE(at, rows.end());
    EXPECT_EQ(*(at - 1), c.after);
    GameObject* heading = Row(block)->Find("Section/Heading");
    ASSERT_NE(heading, nullptr) << "headed by its unit";
    EXPECT_FALSE(heading->GetComponent<Engine::UI::Text>()->GetText().empty());

    // The redraw handed over draws the drawer anew, on its tab, while it shows.
    GameObject* before = Row(block);
    ASSERT_TRUE(redraw);
    redraw();
    EXPECT_TRUE(Showing());
    // Only the addresses are compared: a new object in the row's place shows that the drawer was
    // drawn anew and not merely refreshed. The hook has then been called twice, once for each
    // drawing.
    EXPECT_NE(Row(block), before);
    EXPECT_EQ(calls.size(), 2u);
    // The drawer is showing, so this hides it, and the redraw handed over must then do nothing.
    Drawer().ToggleDrawer();
    redraw();
    EXPECT_FALSE(Showing()) << "a hidden drawer stays hidden";
    // The store covering the drawer comes back to it on its Status tab.
    Chrome().GetActions().OpenCommandDrawer(1);
    hud->Sheets().OpenSheet("Store");
    EXPECT_FALSE(Showing());
    ASSERT_TRUE(back);
    back();
    EXPECT_TRUE(Showing());
    EXPECT_EQ(Drawer().DrawerTab(), NavigationDrawer::StatusTab);
    EXPECT_EQ(Title(), "<no sheet>");

    // The block names the job it was drawn for: a finished or replaced job takes it away.
    ASSERT_NE(Row(block), nullptr);
    EXPECT_TRUE(Row(block)->ActiveSelf());
    // The job is finished but still in its lane. The rows were fixed at the draw, so the refresh
    // hides the block instead of removing it, and the row can still be found.
    LaneJob(c.lane, State::Collect, 0, false, false, c.serverOwned);
    runtime.StepFrames(2, 0.3);
    EXPECT_FALSE(Row(block)->ActiveSelf());

    // Without the slot filled the drawer shows no block.
    HooksOf<DrawerHooks>().MilitaryQuickActions = nullptr;
    LaneJob(c.lane, c.state, 100, false, false, c.serverOwned);
    // Goes by way of Fleet because Status is showing: asking for Status at once would hide the
    // drawer instead of drawing it again.
    Chrome().GetActions().OpenCommandDrawer(1);
    Chrome().GetActions().OpenCommandDrawer(0);
    EXPECT_EQ(Row(block), nullptr);
    calls.clear();
    End(runtime);
  }
}

TEST_F(NavigationDrawerTest, ProducersShowTheirLaneGridsAndTheRepairHeadingAndNothingWithoutProductionLanes) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Chrome().GetActions().OpenCommandDrawer(0);
  const std::vector<std::string> rows = Rows();
  // The position of a row in the list. An absent row gives the list's length, so the check below
  // must pass before the result is used as an index.
  const auto at = [&](const std::string& id) { return std::find(rows.begin(), rows.end(), id) - rows.begin(); };
  const std::string shipyard = "DrawerProducer:SpaceShipyard";
  ASSERT_LT(at(shipyard), static_cast<long>(rows.size()));
  EXPECT_EQ(rows[at(shipyard) + 1], "LaneGrid:SpaceShipyard:Production");
  EXPECT_EQ(rows[at(shipyard) + 2], "Section");
  EXPECT_EQ(rows[at(shipyard) + 3], "LaneGrid:SpaceShipyard:Repair");
  EXPECT_LT(at("DrawerCollectionStatus"), at(shipyard));
  EXPECT_LT(at("DrawerResearch"), at("DrawerCollectionStatus"));
  // No building was put up in this test: the producers and their lanes are listed all the same.
  EXPECT_EQ(Text(shipyard, "Caption"), "Space Shipyard  0 / 3");
  // Three lanes stacked in the taller grid; the civil shipyard's one lies across its card.
  struct Grid {
    const char* id;
    float height;
    size_t lanes;
    float hullRight;
  };
  // Height and hull anchor are compared exactly, so the drawing code has to set these very values,
  // with no arithmetic that would round them.
  for (const Grid& g : {Grid{"LaneGrid:SpaceShipyard:Production", 94, 3, 1},
                        Grid{"LaneGrid:CivilianShipyard:Production", 66, 1, 0.29f}}) {
    SCOPED_TRACE(g.id);
    GameObject* grid = Row(g.id);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetComponent<Engine::UI::LayoutElement>()->PreferredHeight(), g.height);
    ASSERT_EQ(grid->ChildCount(), g.lanes);
    GameObject* hull = grid->Child(0)->FindChild("Hull");
    EXPECT_EQ(hull->GetComponent<Engine::UI::RectTransform>()->AnchorMax().x, g.hullRight);
  }
  // A type without production lanes adds nothing, not even its repair heading.
  const size_t before = Rows().size();
  const size_t updates = Drawer().DrawerUpdateCount();
  // Called directly on the open drawer, so anything it drew would join the present list. The count
  // of updates is checked too, to catch one registered for a row that was not made.
  Drawer().DrawProducerOverview("CommandCenter", "Command Centre");
  EXPECT_EQ(Rows().size(), before);
  EXPECT_EQ(Drawer().DrawerUpdateCount(), updates);
  End(runtime);
}

TEST_F(NavigationDrawerTest, AResearchCardFollowsItsJobAndItsSpeedUpFindsTheJob) {
  Testing::FrameDriver runtime;
  Start(runtime);
  std::vector<std::string> opened;
  HooksOf<DrawerHooks>().OpenJobSpeedups = [&](const std::string& jobId, const std::string& title,
                                               std::function<void()> back, bool firstFleetReview) {
    opened.push_back(jobId + " " + title + (firstFleetReview ? " review" : ""));
    // Goes back at once, from within the button's own press, so the drawer is drawn anew while the
    // press is still under way.
    if (back) back();
  };
  Chrome().GetActions().OpenCommandDrawer(0);
  GameObject* card = Row("DrawerResearch");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(Text("DrawerResearch", "ResearchName"), "Queue idle");
  EXPECT_EQ(card->Find("ResearchTrack/Remaining")->GetComponent<Engine::UI::Text>()->GetText(), "Ready");
  EXPECT_FALSE(card->FindChild("DrawerResearchSpeedup")->ActiveSelf());
  // The job starts after the draw: the idle card itself must turn into the running one, its hidden
  // speed-up button included.
  Research(true);
  runtime.StepFrames(2, 0.3);
  EXPECT_TRUE(Text("DrawerResearch", "ResearchName").ends_with(" · 1"));
  EXPECT_EQ(card->Find("ResearchTrack/Remaining")->GetComponent<Engine::UI::Text>()->GetText(), "1h 30m");
  EXPECT_NEAR(Fill(*card, "ResearchTrack"), 0.25f, 0.01f);
  EXPECT_EQ(FillColour(*card, "ResearchTrack"), ColonyHudTables::Cyan);
  // The same job and times with its energy missing: the card gives the reason in place of the time
  // left, and the bar changes colour.
  Research(true, true);
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(card->Find("ResearchTrack/Remaining")->GetComponent<Engine::UI::Text>()->GetText(), "Waiting for energy");
  EXPECT_EQ(FillColour(*card, "ResearchTrack"), ColonyHudTables::Gold);
  GameObject* speedup = card->FindChild("DrawerResearchSpeedup");
  ASSERT_TRUE(speedup->ActiveSelf());
  ASSERT_TRUE(speedup->GetComponent<Engine::UI::Button>()->Press());
  // Taken from the session and not spelled out, so the test ties the button to the actual job
  // without fixing how ids are written.
  const std::string job = session->Research()->Jobs()[0].Id();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].starts_with(job + " ")) << opened[0];
  // The way back draws the drawer on the status tab.
  EXPECT_TRUE(Showing());
  EXPECT_EQ(Drawer().DrawerTab(), NavigationDrawer::StatusTab);
  End(runtime);
}

TEST_F(NavigationDrawerTest, TheSecondResearchCardShowsWhileItsLaneIsOpenOrItsJobRuns) {
  struct Case {
    const char* name;
    bool secondLaneOpen;
    bool secondRunning;
    const char* name1;  // the second card's job line, or nullptr for no card
  };
  const Case cases[] = {
      {"one lane open, the second idle", false, false, nullptr},
      {"both lanes open, the second idle", true, false, "Queue idle"},
      {"one lane open, the second still running", false, true, "Metal Production · 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    const bool open = c.secondLaneOpen;
    // Says whether the second lane is open. Like the job below, it is set before the drawer opens,
    // since the draw decides whether there is a second card.
    session->Research()->SetSecondLaneAvailable([open] { return open; });
    if (c.secondRunning) {
      Core::ResearchSaveData saved;
      // Fills the secondary record alone and leaves the first lane idle. In the case that uses it
      // the lane is closed, so the running job is the one reason for the second card.
      saved.SecondaryResearch.emplace();
      saved.SecondaryResearch->ActiveResearchId = "R2_MetalProduction";
      saved.SecondaryResearch->ActiveTargetLevel = 1;
      saved.SecondaryResearch->ActiveStartTimestamp = Now() - 1'800;
      saved.SecondaryResearch->ActiveEndTimestamp = Now() + 5'400;
      session->Research()->LoadFromSnapshot(&saved, std::nullopt);
    }
    Chrome().GetActions().OpenCommandDrawer(0);
    runtime.StepFrames(2, 0.3);
    ASSERT_NE(Row("DrawerResearch"), nullptr);
    if (!c.name1) {
      EXPECT_EQ(Row("DrawerResearch1"), nullptr);
    } else {
      ASSERT_NE(Row("DrawerResearch1"), nullptr);
      EXPECT_EQ(Text("DrawerResearch1", "ResearchName"), c.name1);
      GameObject* open1 = Row("DrawerResearch1")->Find("ResearchOpen/Caption");
      ASSERT_NE(open1, nullptr);
      EXPECT_EQ(open1->GetComponent<Engine::UI::Text>()->GetText(), "Research 2");
    }
    End(runtime);
  }
}

TEST_F(NavigationDrawerTest, TheFleetAndTasksRowsReadTheirSources) {
  Testing::FrameDriver runtime;
  Start(runtime);
  // Slots are counted from 0 and their names from 1, so index 2 is "Fleet 3". The summary counts
  // slots whatever their state: four are empty and it still says 5.
  session->Fleet()->Slots[2].State = Core::FleetSlotState::Returning;
  Chrome().GetActions().OpenCommandDrawer(1);
  EXPECT_EQ(Status("Fleets"), "5 fleet slots");
  EXPECT_EQ(Text("DrawerFleet:2", "Name"), "Fleet 3");
  EXPECT_EQ(Status("DrawerFleet:2"), "Returning");
  EXPECT_EQ(Status("DrawerFleet:0"), "Empty");
  // Outside an alliance.
  EXPECT_EQ(Status("DrawerAlliance"), "No alliance yet");
  EXPECT_FALSE(Row("DrawerAlliance")->FindChild("Status")->GetComponent<Engine::UI::Text>()->SupportRichText());
  // The session's membership, by its local name once it has one; leaving ends it.
  Alliance::AllianceService& alliances = *session->Alliances();
  // Joined without a local name, which the row shows as plain "Member". The name set next is used
  // as it is, tags included.
  alliances.Join("alliance:novas", Alliance::AllianceRank::R1);
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Status("DrawerAlliance"), "Member");
  alliances.LocalDisplayName = "<b>Novas</b>";
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Status("DrawerAlliance"), "<b>Novas</b>");
  alliances.Leave();
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Status("DrawerAlliance"), "No alliance yet");

  int64_t askedDay = -1;
  // Records the day it is asked for, which must be the reset calendar's day of the session's
  // clock. Its 1,200 also shows that the count is written with a thousands separator.
  Chrome().GetSources().AvailableChests = [&askedDay](int64_t day) {
    askedDay = day;
    return int64_t{1'200};
  };
  session->Progression()->VipLastLoginDay = Core::GameResetCalendar::Day(Now());
  Chrome().GetActions().OpenCommandDrawer(2);
  EXPECT_EQ(Status("Quests"), "1,200 chests ready");
  EXPECT_EQ(askedDay, Core::GameResetCalendar::Day(Now()));
  EXPECT_EQ(Status("DrawerVip"), "Claimed today");
  EXPECT_EQ(Status("DrawerGrowth"), "0 rewards ready");
  // The claim is told by the day alone: a last login day equal to today reads as claimed, and one
  // day earlier makes the reward ready again.
  session->Progression()->VipLastLoginDay -= 1;
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Status("DrawerVip"), "Ready to claim");
  // The reset time counts down to the next midnight.
  const int64_t left = Core::GameResetCalendar::NextReset(Now()) - Now();
  EXPECT_EQ(
      Drawer().DrawerContent()->GetGameObject().FindChild("ResetTime")->GetComponent<Engine::UI::Text>()->GetText(),
      "Reset · " + UiFormat::Duration(left) + " · 00:00 UTC");
  End(runtime);
}

// What the DSSA and alliance rows say once a service tells them the stage cleared and the
// membership; a name from outside is shown as it is. With the last stage cleared there is no
// stage 751 to name.
TEST_F(NavigationDrawerTest, TheDssaAndAllianceStatusesSayTheNextStageAndTheMembership) {
  Testing::FrameDriver runtime;
  Start(runtime);
  struct Dssa {
    int32_t cleared;
    const char* tr;
    const char* en;
  };
  // The cases sit at the ends of the ladder: 0 cleared gives stage 1, 749 gives the last stage,
  // 750, and 750 gives no number but the word for completed.
  for (const Dssa& d :
       {Dssa{0, "Kaptan XP · Aşama 1", "Captain XP · Stage 1"}, Dssa{4, "Kaptan XP · Aşama 5", "Captain XP · Stage 5"},
        Dssa{749, "Kaptan XP · Aşama 750", "Captain XP · Stage 750"},
        Dssa{750, "Kaptan XP · Tamamlandı", "Captain XP · Completed"}}) {
    // The language belongs to the HUD, so it is switched before each call and the context is asked
    // for again each time.
    hud->SetEnglish(false);
    EXPECT_EQ(NavigationDrawer::DssaStatus(hud->Context(), d.cleared), d.tr) << d.cleared;
    hud->SetEnglish(true);
    EXPECT_EQ(NavigationDrawer::DssaStatus(hud->Context(), d.cleared), d.en) << d.cleared;
  }
  // Taken after the last language switch, so the reference stays good for the calls below.
  const HudContext& context = hud->Context();
  struct Alliance {
    std::optional<std::string> membership;
    const char* status;
  };
  // No value and an empty name differ: the first is a player outside any alliance, the second a
  // member whose alliance has no local name.
  for (const Alliance& a :
       {Alliance{std::nullopt, "No alliance yet"}, Alliance{"", "Member"}, Alliance{"<b>Novas</b>", "<b>Novas</b>"}})
    EXPECT_EQ(NavigationDrawer::AllianceStatus(context, a.membership), a.status);
  End(runtime);
}

TEST_F(NavigationDrawerTest, TheTabOutlivesTheLanguageSwitchAndTheDrawerDoesNot) {
  Testing::FrameDriver runtime;
  Start(runtime, false);
  Chrome().GetActions().OpenCommandDrawer(2);
  EXPECT_EQ(Heading(), "GÖREVLER");
  hud->SetEnglish(true);
  // The switch rebuilds the HUD's texts and drops the drawer instead of translating it, and the
  // frames after it do not bring it back.
  EXPECT_EQ(hud->Context().Drawer(), nullptr);
  EXPECT_FALSE(Showing());
  runtime.StepFrames(2, 0.3);
  // Opens without naming a tab, so "TASKS" proves both that the tab was kept and that the drawing
  // uses the new language.
  Drawer().ToggleDrawer();
  EXPECT_EQ(Heading(), "TASKS");
  End(runtime);
}

// A lane finishes on the game clock, its card reads "Collect", and a tap collects it.
TEST_F(NavigationDrawerTest, AFinishedLaneIsCollectedFromItsCard) {
  Testing::FrameDriver runtime;
  Start(runtime);
  // This test starts a real production instead of loading a job, so it needs the buildings and a
  // large stock of each resource for the start to succeed.
  Build("VoidReactor", 8);
  Build("SpaceShipyard", 8);
  for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"})
    session->Inventory()->Add(session->Database()->GetResource(id), 1'000'000);
  ASSERT_EQ(session->UnitProduction()->TryStartProduction("Unit_Raider", 1, 2), Economy::UnitProductionResult::Success);
  const int32_t before = session->UnitProduction()->ReadyOf("Unit_Raider", 1);
  Chrome().GetActions().OpenCommandDrawer(0);
  runtime.StepFrames(2, 0.3);
  GameObject* card = Lane(RaiderLane);
  ASSERT_NE(card, nullptr);
  const auto* caption = card->FindChild("Caption")->GetComponent<Engine::UI::Text>();
  EXPECT_NE(caption->GetText(), "Collect");
  // One second beyond the time left. The frames after it let the session finish the job and the
  // card follow.
  Advance(session->UnitProduction()->FindLane(RaiderLane)->RemainingSeconds(Now()) + 1);
  runtime.StepFrames(3, 0.3);
  EXPECT_EQ(caption->GetText(), "Collect");
  Testing::UiDriver ui{runtime};
  // A click through the interface, so the card must also lie within reach on the screen.
  // Collecting leaves the drawer open and the same caption object in use, unlike rows that hide
  // the drawer and lead on.
  ASSERT_TRUE(ui.Click(*card));
  runtime.StepFrames(3, 0.3);
  // The last argument of the start was the quantity, 2, so the ready count must grow by just that.
  EXPECT_EQ(session->UnitProduction()->ReadyOf("Unit_Raider", 1), before + 2);
  EXPECT_TRUE(session->UnitProduction()->FindLane(RaiderLane)->IsEmpty());
  EXPECT_TRUE(Showing());
  EXPECT_EQ(caption->GetText(), "Idle");
  End(runtime);
}

TEST_F(NavigationDrawerTest, TheDrawerDrawsLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    for (int32_t tab : {0, 1, 2}) {
      const std::string name = std::string("drawer_") +
                               (tab == 0   ? "status"
                                : tab == 1 ? "fleet"
                                           : "tasks") +
                               (english ? "_en" : "_tr");
      SCOPED_TRACE(name);
      Testing::ScopedDataFolder caseFolder;
      Testing::FrameDriver runtime;
      Start(runtime, english);
      Build("SpaceShipyard");
      Build("CivilianShipyard");
      LaneJob(RaiderLane, Core::ProductionLaneState::Active, 100, true);
      Research(true);
      session->Fleet()->Slots[0].State = Core::FleetSlotState::Outbound;
      Chrome().GetActions().OpenCommandDrawer(tab);
      runtime.StepFrames(2, 0.3);
      Testing::UiDriver ui{runtime};
      // What is asserted is that the picture can be made; whether it is legible has to be judged
      // by looking at the files, one for each language and tab.
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
      if (tab == NavigationDrawer::StatusTab) {
        // The colony's rows below the producers.
        hud->Context()
            .Drawer()
            ->Find("NavigationDrawer/DrawerViewport")
            ->GetComponent<Engine::UI::ScrollRect>()
            ->SetVerticalNormalizedPosition(0);
        // The list is given frames to settle at its new position before the second picture is
        // taken.
        runtime.StepFrames(2, 0.3);
        ASSERT_TRUE(
            ui.RenderPng(
                  Testing::ArtifactPath(std::string("drawer_status_end") + (english ? "_en" : "_tr") + ".png").string())
                .ok);
      }
      End(runtime);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
