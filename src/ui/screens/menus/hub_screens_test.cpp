/*
 * Opens the colony's hub sheets (jobs, fleets, profile, captains) on an offline HUD and checks
 * what they draw and where their buttons lead. A test calls Start, writes state straight into the
 * session or the fake client, opens a sheet through a hook or a chrome action, and reads it back
 * by object name. The state has to be in place before the sheet opens, because the set of rows is
 * settled then; later changes show after the runtime has stepped some frames. Screens of other
 * families are stood in for by lambdas that append to one shared call list, so a press is checked
 * by what it recorded. The tests end with End on the same runtime that Start received.
 */
#include "ui/screens/menus/hub_screens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arsenal/arsenal_service.h"
#include "captains/captain_growth.h"
#include "core/building_definition.h"
#include "core/captain_presentation_catalog.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/arsenal_save_data.h"
#include "core/save/building_save_data.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/save/player_progression_data.h"
#include "core/save/research_save_data.h"
#include "core/save/unit_production_save_data.h"
#include "core/time_provider.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/sub_unit_instance.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/pixel_texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fleets/fleet_allocation_service.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/captain_art_hooks.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/pictured_game_data.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_driver.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/action_slot_gate.h"
#include "ui/screens/menus/menu_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;

// The HUD with the menus family over the shipped colony on a fake clock.
class HubScreensTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  // The HUD gets just the rows of the menus family. Slots that belong to other families, such as
  // the fleet editor or the arsenal panel, stay empty until a test fills them, and the tests of
  // disabled controls depend on that.
  HubScreensTest() : OfflineHud(MenuScreens::Rows()) {}

  // ASSERT_TRUE needs a void function and returns from this helper alone, so after a failed start
  // the test body still goes on. A null database leaves the choice to StartHud; the portrait test
  // passes one that has pictures.
  void Start(Testing::FrameDriver& runtime, bool english = true,
             std::shared_ptr<const Core::GameDatabase> database = nullptr) {
    ASSERT_TRUE(StartHud(runtime, english, false, std::move(database)));
    // One frame runs before the test touches the HUD, so that its first lookups meet a HUD that
    // has been through an update.
    runtime.Step(0.02);
  }
  HubScreens& Hubs() { return hud->Feature<HubScreens>(); }
  // Gives a reference to the live group, not a copy. A slot assigned through it, even while a
  // sheet is open, is therefore the slot the HUD reads in its next frame.
  template <class Group>
  Group& HooksOf() {
    return hud->Context().HooksOf<Group>();
  }
  int64_t Now() { return session->Clock()->Now(); }
  // Moves the session's clock by whole seconds. The reference cast throws std::bad_cast if the
  // session does not run on the fake provider. Texts already drawn stay as they are until the
  // caller steps enough frames for a refresh.
  void Advance(int64_t seconds) { dynamic_cast<Core::FakeTimeProvider&>(*session->TimeProvider()).Advance(seconds); }

  // A crystal mine upgrading to level 3 whose areas 0 and 2 are upgrading too. The shipped mines
  // produce on their levels, so the areas are this fixture kind's: the crystal mine with three.
  std::string UpgradingMine() {
    // Copies the definition, so the changes below stay out of the shared database. The copy lives
    // in a fixture member because the building created from it holds on to its address after this
    // method returns.
    areaMine = *session->Database()->GetBuilding("CrystalMine");
    areaMine.usesSubUnits = true;
    areaMine.subUnitUnlocks = {{1, 3}};
    areaMine.subUnitLevels.clear();
    const Core::ResourceDefinition* crystal = session->Database()->GetResource("EnergyCrystal");
    // Costs and yields grow in step with the level: level 3 costs 120 crystals and yields 60 an
    // hour. The build time of 600 seconds is the same at each of the ten levels.
    for (int32_t level = 1; level <= 10; ++level) {
      Core::SubUnitLevelData area;
      area.upgradeCost = {{crystal, 40.0 * level}};
      area.constructionTimeSeconds = 600;
      area.productionPerHour = {{crystal, 20.0 * level}};
      areaMine.subUnitLevels.push_back(area);
    }
    // The slot comes from an optional, and value() throws if the manager has no fixed slot left
    // for this kind. The mine starts idle at level 2; its upgrade is put on further down, after
    // the areas exist.
    Economy::BuildingManager& manager = *session->Buildings();
    Economy::BuildingInstance& mine =
        manager.Create(&areaMine, manager.NextFixedSlot(&areaMine).value(), 2, Core::ConstructionState::Idle);
    for (int32_t index : {0, 1, 2}) {
      Economy::SubUnitInstance& area = mine.AddSubUnit();
      area.RestoreLevel(1);
      // Area 1 stays idle, so a jobs sheet that listed areas by position alone would show one row
      // too many. Area 0 ends in 600 seconds and area 2 in 1,800, which keeps their countdowns
      // apart.
      if (index != 1)
        area.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(Now() - 10, Now() + 600 * (index + 1)));
    }
    // The countdown began 10 seconds ago and has 3,600 left, so a sheet opened now reads "1h 00m"
    // for the mine.
    mine.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(Now() - 10, Now() + 3'600));
    // The id is what tests build row names from: "BuildJob_" plus the id for the mine, and
    // "AreaJob_" plus the id and the zero-based area index for an area.
    return mine.UniqueId();
  }
  // With false, an empty record is loaded over whatever was there, which takes a running research
  // away. That is how a test ends the research job under an open sheet. With true, 7,200 seconds
  // are left.
  void Research(bool running) {
    Core::ResearchSaveData saved;
    if (running) {
      saved.ActiveResearchId = "R2_MetalProduction";
      saved.ActiveTargetLevel = 1;
      saved.ActiveStartTimestamp = Now() - 5;
      saved.ActiveEndTimestamp = Now() + 7'200;
    }
    session->Research()->LoadFromSnapshot(&saved, std::nullopt);
  }
  // The first two production lanes: one awaiting collection, one running; both stalled.
  std::vector<std::string> Lanes() {
    // Needs at least two lanes in the service, since lanes 0 and 1 are read by index. Their ids
    // are taken over into the saved rows so that the record names lanes the session has; the
    // returned ids are in the same order.
    Economy::UnitProductionService& lanes = *session->UnitProduction();
    Core::UnitProductionSaveData saved;
    std::vector<std::string> ids;
    for (int i = 0; i < 2; ++i) {
      Core::ProductionLaneSaveData row;
      row.LaneId = lanes.Lanes()[i].LaneId();
      row.UnitId = "Unit_Raider";
      row.Quantity = 5;
      row.JobId = "job-" + std::to_string(i);
      row.StartedAt = Now() - 100;
      // Lane 0 was due a second ago and waits for collection; lane 1 has an hour to go. Time and
      // state agree within a row, as they are chosen by the same index.
      row.CompletesAt = i == 0 ? Now() - 1 : Now() + 3'600;
      row.ScheduledSeconds = 3'700;
      row.State = i == 0 ? Core::ProductionLaneState::Collect : Core::ProductionLaneState::Active;
      // Both lanes are stalled on purpose: the flag must change the text of the running lane and
      // leave that of the finished one alone.
      row.EnergyStalled = true;
      saved.Lanes.push_back(row);
      ids.push_back(*row.LaneId);
    }
    lanes.LoadFrom(session->Fleet(), &saved);
    return ids;
  }

  // The ids of the open sheet's rows, in order.
  std::vector<std::string> Rows() {
    // Without an open sheet Content() is null, the loop does not run and the list is empty. Cards
    // that are not jobs, such as "BuilderCapacity", are children too and appear in the list.
    std::vector<std::string> ids;
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    for (size_t i = 0; rows && i < rows->GetGameObject().ChildCount(); ++i)
      ids.push_back(rows->GetGameObject().Child(i)->Name());
    return ids;
  }
  std::string Text(const std::string& row, const std::string& child) {
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    GameObject* found = rows ? rows->GetGameObject().FindChild(row) : nullptr;
    GameObject* text = found ? found->FindChild(child) : nullptr;
    return text ? text->GetComponent<Engine::UI::Text>()->GetText() : "<none>";
  }
  // Null when the sheet or the row is missing, or when the row has no button of its own. Tests
  // that press the result straight away count on the row being there.
  Engine::UI::Button* Button(const std::string& row) {
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    GameObject* found = rows ? rows->GetGameObject().FindChild(row) : nullptr;
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // Reads the figures of a strip of cards from left to right. A card without a "Value" child is
  // skipped, so positions in the result count the cards that have one.
  std::vector<std::string> Values(const std::string& cards) {
    std::vector<std::string> texts;
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    GameObject* row = rows ? rows->GetGameObject().FindChild(cards) : nullptr;
    for (size_t i = 0; row && i < row->ChildCount(); ++i)
      if (GameObject* value = row->Child(i)->FindChild("Value"))
        texts.push_back(value->GetComponent<Engine::UI::Text>()->GetText());
    return texts;
  }

  std::vector<std::string> calls;
  Core::BuildingDefinition areaMine;  // the placed mine keeps pointing at its kind
};

TEST_F(HubScreensTest, TheJobsSheetListsConstructionAreasResearchAndLanesInOrder) {
  Testing::FrameDriver runtime;
  Start(runtime);
  const std::string mine = UpgradingMine();
  Research(true);
  const std::vector<std::string> lanes = Lanes();
  // Opened last, after the mine, the research and the lanes are loaded, because the rows are drawn
  // from the jobs that exist at this moment.
  HooksOf<BuildingHooks>().OpenJobs();
  EXPECT_EQ(Title(), "Jobs");
  // Six job rows follow the capacity card: the mine, its areas 0 and 2, the research and two
  // lanes. The mine and the two areas occupy builders, which makes "3 / 1": more work than the one
  // builder, since the fixture restores the states directly.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"BuilderCapacity", "BuildJob_" + mine, "AreaJob_" + mine + "0",
                                              "AreaJob_" + mine + "2", "ResearchJob0", "Lane_" + lanes[0],
                                              "Lane_" + lanes[1]}));
  // The total is the rows'; the builders are counted beside it.
  EXPECT_EQ(Values("BuilderCapacity"), (std::vector<std::string>{"3 / 1", "6"}));
  // The mine stands at level 2 while it upgrades, so the heading shows the level it has and the
  // one it is heading for.
  EXPECT_EQ(Text("BuildJob_" + mine, "Heading"), hud->Context().BuildingName("CrystalMine") + " · 2 → 3");
  // The row name uses the zero-based index 2, while the heading shown to the player counts from
  // one and reads "/ 3".
  EXPECT_EQ(Text("AreaJob_" + mine + "2", "Heading"), hud->Context().BuildingName("CrystalMine") + " / 3");
  EXPECT_EQ(Text("BuildJob_" + mine, "Detail"), "1h 00m");
  EXPECT_EQ(Text("AreaJob_" + mine + "0", "Detail"), "10m 00s");
  // Collection waits first, even while the energy is short.
  EXPECT_EQ(Text("Lane_" + lanes[0], "Detail"), "Ready to collect");
  // An hour is left on this lane, yet the stall replaces the countdown.
  EXPECT_EQ(Text("Lane_" + lanes[1], "Detail"), "Waiting for energy");
  // The footer is looked up under the modal and not among the rows, because it is pinned outside
  // the scrolled content.
  EXPECT_NE(hud->Sheets().Modal()->FindChild("SheetActions"), nullptr);
  End(runtime);
}

TEST_F(HubScreensTest, AJobThatEndsWhileTheSheetIsOpenChangesItsTextOnly) {
  Testing::FrameDriver runtime;
  Start(runtime, false);
  Research(true);
  HooksOf<BuildingHooks>().OpenJobs();
  // The run is in Turkish. The 7,200 seconds read "2h 00m"; after 60 more seconds 7,140 are left,
  // exactly 1h 59m.
  EXPECT_EQ(Text("ResearchJob0", "Detail"), "2h 00m");
  Advance(60);
  // Two frames of 0.3 seconds give the HUD's periodic refresh time to run. They do not take part
  // in the countdown, which follows the session's fake clock moved by Advance.
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Text("ResearchJob0", "Detail"), "1h 59m");
  // Takes the research out of the session with the sheet still open. The row must stay in the list
  // and change to the word for completed, since a refresh rewrites texts and does not rebuild
  // rows.
  Research(false);
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Text("ResearchJob0", "Detail"), "Tamamlandı");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"BuilderCapacity", "ResearchJob0"}));
  End(runtime);
}

TEST_F(HubScreensTest, AnIdleColonyShowsTheEmptyCardAndStillTheFooter) {
  // The unjoined pass has to come first: the call list is shared by both passes and is not
  // cleared, so the expected sizes 0 and 1 hold in this order.
  for (bool joined : {false, true}) {
    SCOPED_TRACE(joined ? "buildings list joined" : "no buildings list");
    // A data folder for this pass alone, so nothing saved in one pass reaches the next. It is
    // declared before the runtime and is therefore destroyed after it.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    if (joined) HooksOf<BuildingHooks>().OpenBuildings = [this] { calls.push_back("OpenBuildings"); };
    HooksOf<BuildingHooks>().OpenJobs();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"BuilderCapacity", "NoJobs"}));
    EXPECT_EQ(Text("NoJobs", "Heading"), "Queues are empty");
    EXPECT_EQ(Values("BuilderCapacity"), (std::vector<std::string>{"0 / 1", "0"}));
    GameObject* footer = hud->Sheets().Modal()->Find("SheetActions/Buildings");
    ASSERT_NE(footer, nullptr);
    // Press reports whether the button took the tap. With an empty slot the footer is still drawn
    // but refuses, so the result equals whether the buildings list has joined.
    EXPECT_EQ(footer->GetComponent<Engine::UI::Button>()->Press(), joined);
    EXPECT_EQ(calls.size(), joined ? 1u : 0u);
    End(runtime);
  }
}

TEST_F(HubScreensTest, AJobRowLeadsToItsScreenAndAVanishedBuildingToNothing) {
  Testing::FrameDriver runtime;
  Start(runtime);
  HooksOf<BuildingHooks>().ShowBuilding = [this](const Economy::BuildingInstance* building) {
    calls.push_back("ShowBuilding " + building->UniqueId());
  };
  HooksOf<BuildingHooks>().OpenBuildingType = [this](const std::string& id) {
    calls.push_back("OpenBuildingType " + id);
  };
  HooksOf<BuildingRouteHooks>().OpenResearch = [this] { calls.push_back("OpenResearch"); };
  const std::string mine = UpgradingMine();
  Research(true);
  const std::vector<std::string> lanes = Lanes();
  HooksOf<BuildingHooks>().OpenJobs();
  ASSERT_TRUE(Button("BuildJob_" + mine)->Press());
  ASSERT_TRUE(Button("ResearchJob0")->Press());
  ASSERT_TRUE(Button("Lane_" + lanes[0])->Press());
  // The expected building id is read from the lane itself, so the test does not tie the lane to a
  // fixed building.
  const std::string lane = session->UnitProduction()->Lanes()[0].BuildingId();
  // The mine goes away while the sheet shows.
  std::vector<Core::BuildingSaveData> rows = session->Buildings()->ToSnapshot();
  // The mine was the last building created and so is the last row of the snapshot; loading the
  // shortened list removes it and leaves the rest of the colony.
  rows.pop_back();
  session->Buildings()->LoadFromSnapshot(rows);
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Text("BuildJob_" + mine, "Detail"), "");
  // The button still takes the tap, but its building can no longer be found. No fourth entry
  // reaches the call list compared below.
  ASSERT_TRUE(Button("AreaJob_" + mine + "0")->Press());
  EXPECT_EQ(calls, (std::vector<std::string>{"ShowBuilding " + mine, "OpenResearch", "OpenBuildingType " + lane}));
  End(runtime);
}

TEST_F(HubScreensTest, TheArsenalRowReadsTheCraftAndOpensThePanelWithoutABackAction) {
  Testing::FrameDriver runtime;
  Start(runtime);
  HooksOf<BuildingRouteHooks>().ShowArsenal = [this](std::function<void()> back) {
    // An empty std::function tests false, so the entry tells whether the sheet passed a way back.
    // The test expects the plain form.
    calls.push_back(back ? "ShowArsenal with a back action" : "ShowArsenal");
  };
  Arsenal::ArsenalService& arsenal = *session->Arsenal();
  Core::ArsenalSaveData record;
  record.Craft = Core::ArsenalJobSaveData{};
  record.Craft->IsActive = true;
  record.Craft->EnergyCommitment = 150;
  record.Craft->StartedAt = Now();
  record.Craft->CompletesAt = Now() + 3'600;
  // The running pass comes first and the stalled one second, with the sheet opened anew for each.
  // The craft is therefore still marked as stalled when it is taken away after the loop.
  for (const bool stalled : {false, true}) {
    SCOPED_TRACE(stalled ? "stalled" : "running");
    record.Craft->EnergyStalled = stalled;
    arsenal.LoadFrom(&record);
    HooksOf<BuildingHooks>().OpenJobs();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"BuilderCapacity", "ArsenalJob"}));
    EXPECT_EQ(Text("ArsenalJob", "Heading"), "Arsenal");
    EXPECT_EQ(Text("ArsenalJob", "Detail"), stalled ? "Waiting for energy" : "1h 00m");
  }
  // The craft ends while the sheet shows.
  arsenal.StartNew();
  // After the refresh the row must read "Complete", although it last showed "Waiting for energy":
  // once the craft is gone the stall no longer counts.
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Text("ArsenalJob", "Detail"), "Complete");
  ASSERT_TRUE(Button("ArsenalJob")->Press());
  EXPECT_EQ(calls, std::vector<std::string>{"ShowArsenal"});
  // The route to the arsenal closes the jobs sheet, in keeping with a panel that was given no back
  // action.
  EXPECT_EQ(hud->Sheets().Modal(), nullptr);
  End(runtime);
}

TEST_F(HubScreensTest, TheArsenalRowWithoutThePanelIsDrawnDisabledAndTheSheetStays) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Core::ArsenalSaveData record;
  record.Craft = Core::ArsenalJobSaveData{};
  record.Craft->IsActive = true;
  record.Craft->EnergyCommitment = 150;
  record.Craft->StartedAt = Now();
  record.Craft->CompletesAt = Now() + 3'600;
  session->Arsenal()->LoadFrom(&record);
  HooksOf<BuildingHooks>().OpenJobs();
  // The craft counts towards the total of jobs but occupies no builder, hence "0 / 1" beside "1".
  EXPECT_EQ(Values("BuilderCapacity"), (std::vector<std::string>{"0 / 1", "1"}));
  EXPECT_FALSE(Button("ArsenalJob")->Press());
  EXPECT_EQ(Title(), "Jobs");
  HooksOf<BuildingRouteHooks>().ShowArsenal = [this](std::function<void()>) { calls.push_back("ShowArsenal"); };
  // A single frame is enough for the row to notice the filled slot; the sheet is neither reopened
  // nor redrawn by the test.
  runtime.Step(0.02);
  EXPECT_TRUE(Button("ArsenalJob")->Press());
  EXPECT_EQ(calls, std::vector<std::string>{"ShowArsenal"});
  End(runtime);
}

TEST_F(HubScreensTest, TheFleetsSheetCountsTheMarchSlotsAndOffersColonyAttacksAtProtocolOneOnly) {
  struct Case {
    const char* name;
    std::optional<int32_t> protocol;
    bool attacks;
  };
  const Case cases[] = {
      {"offline", std::nullopt, false}, {"protocol 0", 0, false}, {"protocol 1", 1, true}, {"protocol 2", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    // The offline case leaves the client without a view at all, while protocol 0 has a view that
    // offers nothing. Both must hide the attack row, and protocol 2 shows that the check is for
    // exactly 1 and not for 1 and above.
    if (c.protocol) {
      client.view.emplace();
      client.view->ColonyPvpProtocol = *c.protocol;
    }
    HooksOf<BuildingRouteHooks>().OpenFleets();
    EXPECT_EQ(Title(), "Fleets");
    const std::vector<std::string> rows = Rows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "PvpFleetJourneys"), c.attacks ? 1 : 0);
    End(runtime);
  }
}

TEST_F(HubScreensTest, EachMarchSlotShowsItsCaptainAndUnitsAndOpensItsEditor) {
  Testing::FrameDriver runtime;
  Start(runtime);
  // The span looks into the session's own slots, so the entries written through it are what the
  // sheet reads. Five slots are asserted before slot 1 is indexed.
  std::span<Core::FleetSlotSaveData> slots = session->Fleets()->Slots();
  ASSERT_EQ(slots.size(), 5u);
  Core::FleetUnitEntry raiders;
  raiders.UnitId = "Unit_Raider";
  // Healthy and damaged units are counted together: 1,200 and 34 make the "1,234" expected in both
  // the overview and the row.
  raiders.HealthyCount = 1'200;
  raiders.DamagedCount = 34;
  slots[1].Entries.push_back(raiders);
  // An id with markup in it, to prove that a text built from saved data is shown letter by letter.
  // The check that rich text is off on the detail line belongs to this.
  slots[1].AssignedCaptainId = "<b>nobody</b>";
  HooksOf<HubHooks>().OpenFleetEditor = [this](int32_t index, bool garrison, const std::string& message,
                                               std::function<void()> back) {
    calls.push_back("OpenFleetEditor " + std::to_string(index) + (garrison ? " garrison" : "") + message +
                    (back ? " back" : ""));
  };
  HooksOf<BuildingRouteHooks>().OpenFleets();
  // The figures are the five slots, the one slot filled above, and its 1,234 units.
  EXPECT_EQ(Values("FleetOverview"), (std::vector<std::string>{"5", "1", "1,234"}));
  EXPECT_EQ(Text("ManageFleet:0", "Detail"), "No captain assigned · 0 units");
  EXPECT_EQ(Text("ManageFleet:1", "Heading"), "Fleet 2");
  EXPECT_TRUE(Text("ManageFleet:1", "Detail").ends_with(" · 1,234 units"));
  GameObject* detail = hud->Sheets().Content()->GetGameObject().Find("ManageFleet:1/Detail");
  EXPECT_FALSE(detail->GetComponent<Engine::UI::Text>()->SupportRichText());
  ASSERT_TRUE(Button("ManageFleet:1")->Press());
  // The routes hang under the modal, beside the rows and not among them, so the path starts there.
  GameObject* garrison = hud->Sheets().Modal()->Find("FleetRoutes/Garrison");
  ASSERT_NE(garrison, nullptr);
  ASSERT_TRUE(garrison->GetComponent<Engine::UI::Button>()->Press());
  // Without the exploration panel its route cannot be pressed.
  EXPECT_FALSE(hud->Sheets().Modal()->Find("FleetRoutes/Exploration")->GetComponent<Engine::UI::Button>()->Press());
  // The hook would append a message or " back" if it were given either, so these entries also
  // prove that both are empty. The garrison is addressed as index 0 with the garrison flag set,
  // apart from march slot 0.
  EXPECT_EQ(calls, (std::vector<std::string>{"OpenFleetEditor 1", "OpenFleetEditor 0 garrison"}));
  End(runtime);
}

// Each of the fleet sheet's rows and routes leads to another family's screen: while that screen's
// slot is empty it is drawn faded, caption and all, and ignores taps; it comes alive in the frame
// the slot is filled, on the sheet already open.
TEST_F(HubScreensTest, TheFleetSheetsRowsAreDrawnFadedUntilTheirScreensJoin) {
  struct Case {
    const char* path;
    std::string call;
  };
  const Case cases[] = {
      {"DutyRoster", "OpenDutyRoster"},
      {"ManageFleet:0", "OpenFleetEditor 0"},
      {"ManageFleet:4", "OpenFleetEditor 4"},
      {"FleetRoutes/Exploration", "OpenExploration"},
      {"FleetRoutes/FleetCommand", "OpenBuildingType SpaceShipyard"},
      {"FleetRoutes/Garrison", "OpenFleetEditor 0 garrison"},
  };
  Testing::FrameDriver runtime;
  Start(runtime);
  HooksOf<BuildingRouteHooks>().OpenFleets();
  // The fading is read after one frame has run, so that the gates have looked at their slots.
  runtime.Step(0.02);
  // Tries the path under the modal first, which finds the pinned routes, and then under the
  // content, which finds the rows. Null if neither holds it.
  const auto button = [this](const char* path) -> Engine::UI::Button* {
    GameObject* sheet = hud->Sheets().Modal();
    GameObject* found = sheet ? sheet->Find(path) : nullptr;
    if (!found && sheet) found = hud->Sheets().Content()->GetGameObject().Find(path);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  };
  // A control without a canvas group has nothing to fade it and counts as fully opaque.
  const auto alpha = [](Engine::UI::Button& control) {
    const auto* group = control.GetGameObject().GetComponent<Engine::UI::CanvasGroup>();
    return group ? group->Alpha() : 1.0f;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Engine::UI::Button* control = button(c.path);
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->Interactable());
    EXPECT_FLOAT_EQ(alpha(*control), ActionSlotGate::EmptyAlpha);
    EXPECT_FALSE(control->Press());
  }
  EXPECT_TRUE(calls.empty());

  HooksOf<HubHooks>().OpenDutyRoster = [this](std::function<void()>, const std::string&) {
    calls.push_back("OpenDutyRoster");
  };
  HooksOf<HubHooks>().OpenFleetEditor = [this](int32_t index, bool garrison, const std::string&,
                                               std::function<void()>) {
    calls.push_back("OpenFleetEditor " + std::to_string(index) + (garrison ? " garrison" : ""));
  };
  HooksOf<BuildingRouteHooks>().OpenExploration = [this](std::function<void()>) { calls.push_back("OpenExploration"); };
  HooksOf<BuildingHooks>().OpenBuildingType = [this](const std::string& id) {
    calls.push_back("OpenBuildingType " + id);
  };
  // The slots were filled with the sheet open; one frame later the same controls must be alive.
  // The first case is checked on that very sheet, as nothing has been pressed successfully yet.
  runtime.Step(0.02);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The exploration route closes the sheet before it leaves; the others keep it.
    if (!hud->Sheets().Modal()) {
      HooksOf<BuildingRouteHooks>().OpenFleets();
      runtime.Step(0.02);
    }
    // Looked up anew in each pass, because the sheet may have been reopened since the last one and
    // an older pointer would belong to the closed sheet.
    Engine::UI::Button* control = button(c.path);
    ASSERT_NE(control, nullptr);
    EXPECT_FLOAT_EQ(alpha(*control), 1.0f);
    // Cleared before the press, so the comparison sees what this control alone recorded.
    calls.clear();
    ASSERT_TRUE(control->Press());
    EXPECT_EQ(calls, (std::vector<std::string>{c.call}));
  }
  End(runtime);
}

TEST_F(HubScreensTest, TheProfileIsThePublicOneWithAServerPlayerElseTheLocalCommander) {
  struct Case {
    const char* name;
    bool configured;
    std::string playerId;
    std::optional<std::string> serverName;
    std::optional<int32_t> serverVip;
    std::vector<std::string> calls;
    std::string title;
    std::string hero;
    std::string vip;
  };
  // A server player needs both a configured client and a player id; cases two and three each lack
  // one and get the local sheet. Case three still shows the name and VIP from the server's view,
  // so signing in is not a condition for these.
  const Case cases[] = {
      {"offline", false, "", std::nullopt, std::nullopt, {}, "Commander profile", "Commander", "3"},
      {"a player id but no server",
       false,
       "p-7",
       std::nullopt,
       std::nullopt,
       {},
       "Commander profile",
       "Commander",
       "3"},
      {"configured without a player", true, "", "<i>Zed</i>", 6, {}, "Commander profile", "<i>Zed</i>", "6"},
      {"configured with a player", true, "p-7", "Zed", 6, {"OpenPlayerProfile p-7"}, "<no sheet>", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    calls.clear();
    // The local level is 3 and the server's 6, so the figure on the card tells which source was
    // read.
    session->Progression()->VipLevel = 3;
    client.configured = c.configured;
    client.connection.PlayerId = c.playerId;
    // The view is created just for cases that have server values, and its parts are filled
    // separately. Without them the sheet falls back to "Commander" and the local VIP level.
    if (c.serverName || c.serverVip) {
      client.view.emplace();
      if (c.serverName) client.view->Profile.emplace().DisplayName = *c.serverName;
      if (c.serverVip) client.view->Progress.emplace().Vip = *c.serverVip;
    }
    HooksOf<HubHooks>().OpenPlayerProfile = [this](const std::string& id, std::function<void()> back) {
      calls.push_back("OpenPlayerProfile " + id + (back ? " back" : ""));
    };
    hud->Chrome().GetActions().OpenProfile();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(Title(), c.title);
    // The signed-in case opens no sheet, and its empty hero name skips the checks that need one.
    if (!c.hero.empty()) {
      EXPECT_EQ(Text("CommanderHero", "Heading"), c.hero);
      EXPECT_FALSE(hud->Sheets()
                       .Content()
                       ->GetGameObject()
                       .Find("CommanderHero/Heading")
                       ->GetComponent<Engine::UI::Text>()
                       ->SupportRichText());
      EXPECT_EQ(Values("CommanderStats"),
                (std::vector<std::string>{std::to_string(session->Buildings()->CommandCenterLevel()), c.vip}));
      // No screen behind them has joined, so each is drawn disabled.
      for (const char* id : {"ColonyPower207", "Vip", "Account"}) EXPECT_FALSE(Button(id)->Interactable()) << id;
    }
    End(runtime);
  }
}

// The profile buttons hand a signed-in player to the server's profile screen: until that screen
// joins they are drawn disabled and ignore taps, as every control whose screen is missing.
TEST_F(HubScreensTest, TheProfileButtonsOfASignedInPlayerWaitForTheProfileScreen) {
  struct Case {
    const char* name;
    bool configured;
    std::string playerId;
    bool profileScreen;
    bool enabled;
  };
  const Case cases[] = {
      {"offline", false, "", false, true},
      {"configured without a player", true, "", false, true},
      {"signed in, no profile screen", true, "p-7", false, false},
      {"signed in, with the profile screen", true, "p-7", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    calls.clear();
    client.configured = c.configured;
    client.connection.PlayerId = c.playerId;
    if (c.profileScreen)
      HooksOf<HubHooks>().OpenPlayerProfile = [this](const std::string& id, std::function<void()>) {
        calls.push_back("OpenPlayerProfile " + id);
      };
    // The client was changed after the HUD had started, so one more frame lets the buttons take up
    // the new state before they are tested.
    runtime.StepFrames(1, 0.05);
    for (const char* id : {"Profile", "AvatarProfile"}) {
      SCOPED_TRACE(id);
      // The search covers the whole interface, since these two buttons are part of the HUD's
      // chrome and not of a sheet.
      GameObject* found = Testing::UiDriver{runtime}.FindByName(id);
      ASSERT_NE(found, nullptr);
      auto* button = found->GetComponent<Engine::UI::Button>();
      EXPECT_EQ(button->IsInteractable(), c.enabled);
      EXPECT_EQ(button->Press(), c.enabled);
    }
    // Both buttons are pressed, hence two equal entries. A press by a player who is not signed in
    // succeeds too, but leads to the local sheet and records nothing.
    if (c.enabled && c.profileScreen)
      EXPECT_EQ(calls, (std::vector<std::string>{"OpenPlayerProfile p-7", "OpenPlayerProfile p-7"}));
    else
      EXPECT_TRUE(calls.empty());
    End(runtime);
  }
}

TEST_F(HubScreensTest, TheCaptainRosterIsTheServersOnlyWhileItsWorldIsNotYetApplied) {
  Core::CaptainRosterSaveData serverRoster;
  Core::CaptainSaveData server;
  server.CaptainId = "server-captain";
  server.Level = 7;
  serverRoster.Owned.push_back(server);
  // The section is written by the same serializer and save profile as real records, then placed in
  // a world document by hand. The document can thus carry a roster without the test spelling out
  // its fields.
  const std::string section = Engine::Json::ToJsonText(serverRoster, Engine::Json::Profile::Save);
  const std::string world = "{\"Version\": 3, \"Buildings\": [], \"Captains\": " + section + "}";
  struct Case {
    const char* name;
    bool view;
    int64_t serverRevision;
    int64_t applied;
    std::string worldJson;
    bool serverWins;
    int warnings;
  };
  // The server's roster wins in one case: its revision differs from the applied one and the
  // document holds a section that reads. A missing section falls back silently, while a document
  // or section that does not read falls back with one warning.
  const Case cases[] = {
      {"no view", false, 0, 0, world, false, 0},
      {"equal revisions", true, 4, 4, world, false, 0},
      {"an unapplied revision with a world", true, 5, 4, world, true, 0},
      {"an unapplied revision without a world", true, 5, 4, "", false, 0},
      {"a world without captains", true, 5, 4, "{\"Buildings\": []}", false, 0},
      {"bad JSON", true, 5, 4, "{\"Captains\": [", false, 1},
      {"a captain section that does not read", true, 5, 4, "{\"Captains\": 12}", false, 1},
      {"a world that is not an object", true, 5, 4, "[1, 2]", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    Core::CaptainSaveData own;
    own.CaptainId = "own-captain";
    own.Level = 2;
    session->Captains()->Owned = {own};
    client.view.reset();
    if (c.view) {
      client.view.emplace();
      client.view->WorldRevision = c.serverRevision;
      client.view->WorldJson = c.worldJson;
    }
    client.connection.AppliedWorldRevision = c.applied;
    // The log keeps what earlier cases wrote, so the count is taken before the call and the
    // difference compared afterwards.
    const int before = log.Count(Engine::LogLevel::Warning, "captain section");
    const Core::CaptainRosterSaveData roster = Hubs().CaptainRoster();
    // Exactly one captain shows that one roster replaces the other and the two are not merged. It
    // also guards the access to the first entry below.
    ASSERT_EQ(roster.Owned.size(), 1u);
    EXPECT_EQ(*roster.Owned[0].CaptainId, c.serverWins ? "server-captain" : "own-captain");
    EXPECT_EQ(roster.Owned[0].Level, c.serverWins ? 7 : 2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "captain section") - before, c.warnings);
    End(runtime);
  }
}

// Seven captains of the catalogue: the first five owned at levels 10 to 14, the next two held
// as 3 and 1,500 shards, and one more with no shards at all.
std::vector<std::string> HoldSevenCaptains(QuarnHalvane::Session::GameSession& session) {
  // Without a catalogue the loop is skipped and the result is empty; with a short one it has fewer
  // ids. The callers assert eight before they index into the list.
  const Core::CaptainPresentationCatalog* catalogue = session.Database()->CaptainPresentation();
  std::vector<std::string> ids;
  Core::CaptainRosterSaveData& roster = *session.Captains();
  roster.Owned.clear();
  roster.Shards.clear();
  for (size_t i = 0; catalogue && i < catalogue->entries.size() && i < 8; ++i) {
    const std::string& id = catalogue->entries[i].id;
    if (i < 5) {
      Core::CaptainSaveData owned;
      owned.CaptainId = id;
      owned.Level = 10 + static_cast<int32_t>(i);
      roster.Owned.push_back(owned);
    } else {
      Core::CaptainShardSaveData shard;
      shard.CaptainId = id;
      // Entry 5 gets 3 shards, entry 6 gets 1,500 to bring out the thousands separator, and entry
      // 7 gets none. The last must not appear on the sheet, though its id is returned with the
      // others.
      shard.Count = i == 5 ? 3 : i == 6 ? 1'500 : 0;
      roster.Shards.push_back(shard);
    }
    ids.push_back(id);
  }
  return ids;
}

TEST_F(HubScreensTest, TheCaptainsSheetShowsOwnedThenShardCaptainsFiveToARow) {
  Testing::FrameDriver runtime;
  Start(runtime);
  std::vector<std::string> styled;
  // Records how each portrait was styled as the sheet is drawn. The slot has to be filled before
  // the sheet opens, or the styling calls would be missed.
  HooksOf<HubHooks>().ApplyPortraitStyle = [&](Engine::UI::Image&, bool owned) {
    styled.push_back(owned ? "owned" : "grey");
  };
  const std::vector<std::string> ids = HoldSevenCaptains(*session);
  ASSERT_EQ(ids.size(), 8u) << "the shipped catalogue holds fewer than eight captains";
  hud->Chrome().GetActions().OpenCaptains();
  EXPECT_EQ(Title(), "Captains");
  // A row is named after the position of its first captain, so seven captains give rows 0 and 5,
  // with five and two portraits.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"CaptainHall", "PortraitRow0", "PortraitRow5"}));
  GameObject& content = hud->Sheets().Content()->GetGameObject();
  EXPECT_EQ(content.FindChild("PortraitRow0")->ChildCount(), 5u);
  EXPECT_EQ(content.FindChild("PortraitRow5")->ChildCount(), 2u);
  EXPECT_EQ(content.FindChild("PortraitRow5")->FindChild("Captain_" + ids[7]), nullptr);
  const auto caption = [&](size_t i) {
    GameObject* row = content.FindChild(i < 5 ? "PortraitRow0" : "PortraitRow5");
    GameObject* text = row->Find("Captain_" + ids[i] + "/CaptainCaption");
    return text->GetComponent<Engine::UI::Text>();
  };
  EXPECT_EQ(caption(2)->GetText(), "Level 12");
  EXPECT_EQ(caption(2)->GetColor(), ColonyHudTables::Gold);
  EXPECT_EQ(caption(5)->GetText(), "Shard ×3");
  EXPECT_EQ(caption(5)->GetColor(), ColonyHudTables::Ink);
  EXPECT_EQ(caption(6)->GetText(), "Shard ×1,500");
  EXPECT_EQ(styled, (std::vector<std::string>{"owned", "owned", "owned", "owned", "owned", "grey", "grey"}));
  // The row height follows the tallest portrait of the row, 1.5 for one without a portrait.
  const Core::CaptainPresentationCatalog& catalogue = *session->Database()->CaptainPresentation();
  float aspect = 0;
  for (size_t i = 5; i < 7; ++i) {
    const auto& portrait = catalogue.entries[i].portrait;
    aspect =
        std::max(aspect, portrait && portrait->rect.width > 0 ? portrait->rect.height / portrait->rect.width : 1.5f);
  }
  runtime.StepFrames(2, 0.05);
  const float width = hud->Sheets().Content()->Rect().width;
  // Makes sure the layout has produced a real width; a width near zero would let the height
  // formula below pass on its lower bound of 1.
  EXPECT_GT(width, 300);
  auto* layout = content.FindChild("PortraitRow5")->GetComponent<Engine::UI::LayoutElement>();
  ASSERT_NE(layout, nullptr);
  // A portrait takes a fifth of the width less 14, even in a row of two, and 32 is added under it.
  // At a width of 360 and an aspect of 1.5 that is 58 × 1.5 + 32 = 119.
  EXPECT_NEAR(layout->PreferredHeight(), std::max(1.0f, width / 5 - 14) * aspect + 32, 0.01f);
  End(runtime);
}

TEST_F(HubScreensTest, WithoutCaptainsTheSheetSaysWhereTheyComeFrom) {
  Testing::FrameDriver runtime;
  Start(runtime);
  session->Captains()->Owned.clear();
  // One blank shard record is left in place. It names no captain and must not count as a holding,
  // so the sheet still shows its paragraph in place of portrait rows.
  session->Captains()->Shards = {Core::CaptainShardSaveData{}};
  hud->Chrome().GetActions().OpenCaptains();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"CaptainHall", "Paragraph"}));
  End(runtime);
}

TEST_F(HubScreensTest, AnOwnedCaptainWithGrowthRulesOpensItsDevelopmentElseItsPage) {
  Testing::FrameDriver runtime;
  Start(runtime);
  HooksOf<HubHooks>().OpenCaptainDevelopment = [this](const std::string& id, int32_t tab) {
    calls.push_back("OpenCaptainDevelopment " + id + " " + std::to_string(tab));
  };
  const Core::CaptainPresentationCatalog& catalogue = *session->Database()->CaptainPresentation();
  const Core::CaptainPresentationCatalog::Entry* known = nullptr;
  const Core::CaptainPresentationCatalog::Entry* other = nullptr;
  // Picks the first catalogue captain with growth rules and the first without. The second kind may
  // not exist, in which case the last part of the test is skipped.
  for (const auto& entry : catalogue.entries) {
    if (!known && Captains::CaptainGrowth::IsKnown(entry.id)) known = &entry;
    if (!other && !Captains::CaptainGrowth::IsKnown(entry.id)) other = &entry;
  }
  ASSERT_NE(known, nullptr);
  Core::CaptainSaveData owned;
  owned.CaptainId = known->id;
  owned.Level = 4;
  session->Captains()->Owned = {owned};
  HubScreens& hubs = Hubs();
  // An id outside the catalogue must leave the screen as it was, with no sheet opened.
  hubs.OpenCaptain("no-such-captain");
  EXPECT_EQ(Title(), "<no sheet>");
  // Owned and with growth rules: the captain goes to the development hook with tab 0, and this
  // screen draws no sheet of its own.
  hubs.OpenCaptain(known->id);
  EXPECT_EQ(calls, (std::vector<std::string>{"OpenCaptainDevelopment " + known->id + " 0"}));
  EXPECT_EQ(Title(), "<no sheet>");
  // Not owned: the captain's own page, whose back is the captains sheet.
  session->Captains()->Owned.clear();
  hubs.OpenCaptain(known->id);
  EXPECT_EQ(Title(), known->displayName);
  EXPECT_NE(Button("BackToCaptains"), nullptr);
  // The development hook is filled, so the button is missing because the captain is not owned and
  // not for want of a screen.
  EXPECT_EQ(Button("Develop"), nullptr);
  // The page was opened directly and not from the grid, yet going back leads to the captains
  // sheet.
  hud->Sheets().BackSheet();
  EXPECT_EQ(Title(), "Captains");
  if (other) {
    owned.CaptainId = other->id;
    // Owned but without growth rules: the page opens here too, which shows that ownership alone
    // does not lead to the development screen.
    session->Captains()->Owned = {owned};
    hubs.OpenCaptain(other->id);
    EXPECT_EQ(Title(), other->displayName);
  }
  End(runtime);
}

TEST_F(HubScreensTest, TheHubsDrawLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    for (const char* sheet : {"jobs", "jobs_arsenal", "fleets", "profile"}) {
      // The name doubles as the picture's file name, for example "jobs_arsenal_tr.png", so the
      // eight passes do not overwrite one another.
      const std::string name = std::string(sheet) + (english ? "_en" : "_tr");
      SCOPED_TRACE(name);
      Testing::ScopedDataFolder caseFolder;
      Testing::FrameDriver runtime;
      Start(runtime, english);
      const std::string which = sheet;
      if (which == "jobs") {
        UpgradingMine();
        Research(true);
        Lanes();
        HooksOf<BuildingHooks>().OpenJobs();
      } else if (which == "jobs_arsenal") {
        // A craft alone, so that its row shows above the fold.
        Core::ArsenalSaveData arsenal;
        arsenal.Craft = Core::ArsenalJobSaveData{};
        arsenal.Craft->IsActive = true;
        arsenal.Craft->EnergyCommitment = 150;
        arsenal.Craft->StartedAt = Now();
        arsenal.Craft->CompletesAt = Now() + 10'800;
        session->Arsenal()->LoadFrom(&arsenal);
        HooksOf<BuildingHooks>().OpenJobs();
      } else if (which == "fleets") {
        client.view.emplace();
        client.view->ColonyPvpProtocol = 1;
        Core::FleetUnitEntry raiders;
        raiders.UnitId = "Unit_Raider";
        raiders.HealthyCount = 40;
        session->Fleets()->Slots()[0].Entries.push_back(raiders);
        HooksOf<BuildingRouteHooks>().OpenFleets();
      } else {
        hud->Chrome().GetActions().OpenProfile();
      }
      runtime.StepFrames(2, 0.3);
      Testing::UiDriver ui{runtime};
      // The picture is written out for a person to look at. The test itself checks that rendering
      // works and that the page measures 390 by 844.
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
      const Engine::Image picture = ui.RenderPixels();
      EXPECT_EQ(picture.width, 390);
      EXPECT_EQ(picture.height, 844);
      End(runtime);
    }
  }
}

// As a player sees them: the game's pictures and its captain art, the fixture roster's sheet, then
// the page of a captain held only as shards, tapped.
TEST_F(HubScreensTest, TheCaptainsSheetAndAShardCaptainsPageDrawTheirPortraitsLegiblyInBothLanguages) {
  // True when red, green and blue are equal in each pixel; alpha, the fourth byte, is not looked
  // at. An image without a sprite or without readable pixels counts as not grey, so a missing
  // picture fails the check for shard captains.
  const auto grey = [](const Engine::UI::Image& image) {
    const Engine::UI::PixelTexture* pixels =
        image.GetSprite() ? Engine::UI::PixelTextures::Find(image.GetSprite()->texture) : nullptr;
    if (!pixels) return false;
    for (size_t i = 0; i + 3 < pixels->rgba.size(); i += 4)
      if (pixels->rgba[i] != pixels->rgba[i + 1] || pixels->rgba[i + 1] != pixels->rgba[i + 2]) return false;
    return true;
  };
  for (bool english : {false, true}) {
    const std::string language = english ? "en" : "tr";
    SCOPED_TRACE(language);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    std::shared_ptr<const Core::GameDatabase> pictured = Testing::ShippedDatabaseWithPictures();
    ASSERT_NE(pictured, nullptr);
    Start(runtime, english, pictured);
    // The art hooks are filled before the sheet opens, because portraits are styled while it is
    // drawn.
    Testing::FillCaptainArtHooks(hud->Context());
    const std::vector<std::string> ids = HoldSevenCaptains(*session);
    ASSERT_EQ(ids.size(), 8u);
    const Core::CaptainPresentationCatalog& catalogue = *pictured->CaptainPresentation();
    hud->Chrome().GetActions().OpenCaptains();
    runtime.StepFrames(2, 0.3);
    Testing::UiDriver ui{runtime};
    GameObject* brand = Page().Find("Brand");
    ASSERT_NE(brand, nullptr);
    EXPECT_FALSE(brand->ActiveSelf()) << "a sheet of captains shows no brand line";
    std::vector<int> sizes;
    for (size_t i = 0; i < 7; ++i) {
      SCOPED_TRACE(ids[i]);
      GameObject* card = ui.FindByName("Captain_" + ids[i]);
      ASSERT_NE(card, nullptr);
      auto* portrait = card->Find("PortraitArea/Portrait")->GetComponent<Engine::UI::Image>();
      ASSERT_NE(catalogue.Get(ids[i])->portrait, nullptr) << "the shipped portraits did not load";
      const bool owned = i < 5;
      // Compares two truths: an owned captain must show the catalogue's very sprite, and a shard
      // captain must show some other one. The grey check and the glass child below follow the same
      // split.
      EXPECT_EQ(portrait->GetSprite() == catalogue.Get(ids[i])->portrait, owned);
      EXPECT_EQ(grey(*portrait), !owned);
      EXPECT_EQ(portrait->GetGameObject().FindChild("ShardGlass") != nullptr, !owned);
      // The caption shows whole inside its card.
      const auto* caption = card->FindChild("CaptainCaption")->GetComponent<Engine::UI::Text>();
      const Engine::TextLayoutResult set = caption->LayoutGlyphs();
      // Equal counts mean that no line of the caption was cut off. The rectangles that follow
      // check that it also keeps within the card's left and right edges.
      EXPECT_EQ(set.lineCount, set.totalLineCount) << caption->GetText();
      const Engine::Rect box = ui.ScreenRect(*card);
      const Engine::Rect text = ui.ScreenRect(caption->GetGameObject());
      EXPECT_GE(text.x, box.x);
      EXPECT_LE(text.x + text.width, box.x + box.width);
      if (owned) sizes.push_back(set.fontSize);
    }
    // The five levels of one row read at one size.
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), sizes.front()), 5) << ::testing::PrintToString(sizes);
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("captains_" + language + ".png").string()).ok);

    // A real click at the card's place on screen, unlike the direct Press of the other tests, so
    // it also proves that nothing covers the card. Captain 5 is held as 3 shards, and the page
    // must keep the grey portrait.
    ASSERT_TRUE(ui.Click(*ui.FindByName("Captain_" + ids[5])));
    runtime.StepFrames(2, 0.3);
    EXPECT_EQ(Title(), catalogue.Get(ids[5])->displayName);
    GameObject* full = Page().Find("FullPortrait");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(grey(*full->GetComponent<Engine::UI::Image>()));
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("captains_shard_page_" + language + ".png").string()).ok);
    End(runtime);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
