/*
 * Works the unit lanes sheet and the robot page through a running HUD: a test starts a colony,
 * places a building, opens its sheet, finds buttons by action and lane id, then checks the stored
 * choice, the lane, the texts or the commands sent. Three routes are kept apart: local rules
 * change the lane at once, a configured client gets a colony command, and a server-owned lane goes
 * to the alliance hook. Start replaces the session, so buildings, choices and hooks are set up
 * after it, anew for a loop's next pass.
 */
#include "ui/screens/units/unit_operations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/json/json_value.h"
#include "testing/artifacts.h"
#include "testing/crate_owners_seam.h"
#include "testing/fake_crate_owner.h"
#include "testing/server_colony_economy_seam.h"
#include "testing/ui_driver.h"
#include "ui/hud/hooks/alliance_economy_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/screens/units/units_test_support.h"

namespace QuarnHalvane::UI {
namespace {

using Core::ProductionLaneState;
using Testing::CivilLane;
using Testing::CivilRepair;

// The helpers act on the running HUD, so they are called after Start. The operations list belongs
// to the fixture and outlives a restart; a test that loops over cases clears it itself.
class UnitOperationsTest : public Testing::UnitsHud {
 public:
  // The Civilian Shipyard built, with plenty to pay for a batch.
  Economy::BuildingInstance& Shipyard(int32_t level = 1) {
    Economy::BuildingInstance& building = Build("CivilianShipyard", level);
    Give("Metal", 100'000);
    Give("Water", 100'000);
    return building;
  }
  // Hands out the stored choice itself: a test can write it before Open to set the starting point
  // and read it after a tap. Unit is an index into the lane's units, not an id.
  UnitWorkChoice& Choice(const std::string& lane) { return Units().unitWorkChoices()[lane]; }
  // Records the alliance road's operations as "action" or "action job paused".
  void RecordAlliance() {
    // This hook only writes down the call, so the lane stays as LaneJob left it and a change seen
    // there would come from the local rules. Parameters are taken by value because the body is a
    // coroutine, whose frame would not keep what a reference points to.
    hud->Context().HooksOf<AllianceEconomyHooks>().AllianceOperation =
        [this](std::string action, Engine::Json::Value payload, std::function<void()>) -> Engine::Routine {
      std::string line = action;
      if (const Engine::Json::Value* job = payload.Find("job")) line += " " + job->AsString();
      // A paused value of false is written as running, even for a collect, which gives
      // "production-collect job-7 running". Without the key nothing is added, as with "view".
      if (const Engine::Json::Value* paused = payload.Find("paused")) line += paused->AsBool() ? " paused" : " running";
      operations.push_back(line);
      co_return;
    };
  }
  std::vector<std::string> operations;
};

TEST_F(UnitOperationsTest, ChoiceSteppingKeepsTheUnitTierAndAmountInRange) {
  // A negative count is measured back from the batch capacity: with a capacity of 5, -1 means 5
  // and -2 means 4. The out-of-range case shows that stored values are clamped before the button
  // acts: tier 40 becomes 10, 900 becomes the capacity, and Minus then takes one off, leaving -2.
  struct Case {
    const char* name;
    int32_t tab;
    UnitWorkChoice before;
    int32_t damaged;  // of the chosen unit at tier 1
    const char* button;
    UnitWorkChoice after;
  };
  // The level 1 shipyard's batch: read from the rules, not assumed.
  const std::vector<Case> cases = {
      {"a new unit resets tier and amount", 0, {0, 3, 4}, 0, "ChooseUnit:", {1, 1, 1}},
      {"tier 1 to 2", 0, {0, 1, 2}, 0, "Tier:", {0, 2, 2}},
      {"the last tier wraps to 1", 0, {0, 10, 2}, 0, "Tier:", {0, 1, 2}},
      {"minus at 1 stays", 0, {0, 1, 1}, 0, "Minus:", {0, 1, 1}},
      {"minus", 0, {0, 1, 3}, 0, "Minus:", {0, 1, 2}},
      {"plus at capacity stays", 0, {0, 1, -1}, 0, "Plus:", {0, 1, -1}},
      {"max is the capacity", 0, {0, 1, 1}, 0, "Max:", {0, 1, -1}},
      {"repair max is bounded by the damaged", 1, {0, 1, 1}, 2, "Max:", {0, 1, 2}},
      {"repair max with none damaged is 1", 1, {0, 1, 3}, 0, "Max:", {0, 1, 1}},
      {"a stored tier and amount out of range are clamped", 0, {0, 40, 900}, 0, "Minus:", {0, 10, -2}},
      // The last of the shipyard's units is the ark: one tier, one at a time.
      {"a stored unit out of range is the last", 0, {7, 4, 3}, 0, "Plus:", {3, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Economy::BuildingInstance& shipyard = Shipyard();
    const std::string lane = c.tab == 1 ? CivilRepair : CivilLane;
    const int32_t capacity = c.tab == 1 ? session->UnitProduction()->RepairCapacity("Unit_Hauler")
                                        : session->UnitProduction()->ProductionCapacity("Unit_Hauler");
    ASSERT_GT(capacity, 3);
    const auto count = [capacity](int32_t n) { return n < 0 ? capacity + n + 1 : n; };
    // Two damaged Haulers make Max stop at 2 although the repair capacity is above 3; with none
    // damaged it falls back to 1, not 0.
    if (c.damaged > 0) session->UnitProduction()->AddDamaged("Unit_Hauler", 1, c.damaged);
    Choice(lane) = {c.before.Unit, c.before.Tier, count(c.before.Count)};
    Open(shipyard, c.tab);
    ASSERT_TRUE(Tap(c.button + lane));
    EXPECT_EQ(Choice(lane).Unit, c.after.Unit);
    EXPECT_EQ(Choice(lane).Tier, c.after.Tier);
    EXPECT_EQ(Choice(lane).Count, count(c.after.Count));
  }
}

TEST_F(UnitOperationsTest, AProducerWithoutCapacityKeepsOneAndTheCheckRefuses) {
  Start();
  // The lanes of a building that stands but is not yet level 1 have no batch.
  Economy::BuildingInstance& shipyard = Build("CivilianShipyard", 0);
  // With a capacity of 0 Plus and Max have nothing to reach, yet the amount is held at 1: the
  // lower bound wins over the upper one.
  ASSERT_EQ(session->UnitProduction()->ProductionCapacity("Unit_Hauler"), 0);
  Open(shipyard);
  ASSERT_TRUE(Tap(std::string("Plus:") + CivilLane));
  EXPECT_EQ(Choice(CivilLane).Count, 1);
  ASSERT_TRUE(Tap(std::string("Max:") + CivilLane));
  EXPECT_EQ(Choice(CivilLane).Count, 1);
  EXPECT_FALSE(Page().DockButton()->Interactable());
  EXPECT_NE(Page().Reason(), "");
}

TEST_F(UnitOperationsTest, AnUndamagedProducersRepairTabStartsOnTheFirstUnit) {
  for (bool english : {false, true}) {
    Start(english);
    Open(Shipyard(), 1);
    EXPECT_EQ(Choice(CivilRepair).Unit, 0);
    EXPECT_EQ(Choice(CivilRepair).Tier, 1);
    EXPECT_EQ(Page().Reason(), english ? "Not enough damaged units." : "Seçilen adette hasarlı birim yok.");
    EXPECT_FALSE(Page().DockButton()->Interactable());
    EXPECT_EQ(Page().Caption(), english ? "REPAIR" : "ONAR");
  }
  // With damage the new choice goes where the damage is.
  Start();
  Economy::BuildingInstance& shipyard = Shipyard();
  // Damage goes in ahead of Open, so that the choice made on opening can follow it: one Salvager
  // at tier 2 has to move both unit and tier off their defaults of 0 and 1.
  session->UnitProduction()->AddDamaged("Unit_Salvager", 2, 1);
  Open(shipyard, 1);
  const std::vector<const Core::UnitDefinition*>& all = session->Database()->Units();
  std::vector<std::string> civil;
  // The choice holds only an index, so the list it points into is rebuilt here: the game's units
  // in database order, kept when their repair lane is this one. The lanes are compared by address,
  // not by id.
  for (const Core::UnitDefinition* unit : all)
    if (session->UnitProduction()->LaneFor(*unit, Core::ProductionLaneKind::Repair) == &Lane(CivilRepair))
      civil.push_back(unit->id);
  ASSERT_GT(civil.size(), static_cast<size_t>(Choice(CivilRepair).Unit));
  EXPECT_EQ(civil[static_cast<size_t>(Choice(CivilRepair).Unit)], "Unit_Salvager");
  EXPECT_EQ(Choice(CivilRepair).Tier, 2);
}

TEST_F(UnitOperationsTest, OneLanePinsTheDockAndManyKeepItInTheList) {
  Start();
  Open(Shipyard());
  ASSERT_NE(Page().Dock(), nullptr) << "the shipyard's one lane docks in the footer";
  EXPECT_EQ(Page().Dock()->Name(), std::string("ActionDock:") + CivilLane);
  EXPECT_EQ(Page().Heading(), "Standart Yük Gemisi · T1 ×1");
  Economy::BuildingInstance& space = Build("SpaceShipyard");
  // This tab draws several repair lanes, which cannot share one footer. Each gets its own dock in
  // the list, named after its lane id, and the page's footer dock is null.
  Open(space, 1);
  EXPECT_EQ(Page().Dock(), nullptr);
  int docks = 0;
  for (const char* group : {"Raider", "Guardian", "Warship"})
    docks += Find(std::string("ActionDock:SpaceShipyard:") + group + ":Repair") != nullptr;
  EXPECT_EQ(docks, 3);
}

TEST_F(UnitOperationsTest, ALocalLaneStartsPausesResumesAndCollectsOnce) {
  Start();
  Economy::BuildingInstance& shipyard = Shipyard();
  Open(shipyard);
  ASSERT_TRUE(Page().DockButton()->Interactable()) << Page().Reason();
  ASSERT_TRUE(Page().DockButton()->Press());
  Step();
  ASSERT_TRUE(Lane(CivilLane).IsActive());
  EXPECT_EQ(Page().Dock(), nullptr) << "the redrawn sheet shows the job";
  EXPECT_EQ(TextOf(std::string("Pause:") + CivilLane), "Duraklat");

  // One button toggles, and its caption names what the next tap does: Duraklat (pause) while the
  // lane runs, Devam et (resume) while it is paused.
  ASSERT_TRUE(Tap(std::string("Pause:") + CivilLane));
  EXPECT_TRUE(Lane(CivilLane).PlayerPaused());
  EXPECT_EQ(TextOf(std::string("Pause:") + CivilLane), "Devam et");
  ASSERT_TRUE(Tap(std::string("Pause:") + CivilLane));
  EXPECT_FALSE(Lane(CivilLane).PlayerPaused());

  // Ends the job without waiting for the clock; Lane returns a const reference, hence the cast.
  // The refresh then sees the changed state and redraws.
  const_cast<Economy::ProductionLane&>(Lane(CivilLane)).MarkComplete();
  Refresh();
  ASSERT_NE(Find(std::string("Collect:") + CivilLane), nullptr) << "the finished lane redrew with Collect";
  const int32_t before = session->UnitProduction()->ReadyOf("Unit_Hauler", 1);
  // The pointer is taken once and pressed twice with no frame between, because a new search could
  // find the next sheet's button. The second result is not checked; the stock tells: one collect
  // of a single Hauler gives before + 1, a repeated one would give before + 2.
  auto* collect = Find(std::string("Collect:") + CivilLane)->GetComponent<Engine::UI::Button>();
  // A double tap: the second lands on the button of the sheet the first replaced.
  ASSERT_TRUE(collect->Press());
  collect->Press();
  Step();
  EXPECT_TRUE(Lane(CivilLane).IsEmpty());
  EXPECT_EQ(session->UnitProduction()->ReadyOf("Unit_Hauler", 1), before + 1);
  EXPECT_NE(Page().Dock(), nullptr) << "the empty lane offers a start again";
}

TEST_F(UnitOperationsTest, AConfiguredServerReceivesTheStartWithTheChoice) {
  for (int32_t tab : {0, 1}) {
    SCOPED_TRACE(tab);
    // The second argument configures the client, so the start goes out as a colony command. Start
    // also replaces the client, so the second tab begins with an empty command list.
    Start(false, true);
    Economy::BuildingInstance& shipyard = Shipyard();
    session->UnitProduction()->AddDamaged("Unit_Salvager", 1, 3);
    Units().SetFundUseSupport(true);
    Choice(tab == 1 ? CivilRepair : CivilLane) = {1, 1, 2};
    Open(shipyard, tab);
    ASSERT_TRUE(Page().DockButton()->Press()) << Page().Reason();
    Step();
    ASSERT_EQ(client.colonyCommands.size(), 1u);
    const auto& sent = client.colonyCommands[0];
    EXPECT_EQ(sent.action, tab == 1 ? "repair" : "produce");
    EXPECT_EQ(sent.values.Find("unit")->AsString(), "Unit_Salvager");
    EXPECT_EQ(sent.values.Find("tier")->AsInt64(), 1);
    EXPECT_EQ(sent.values.Find("count")->AsInt64(), 2);
    EXPECT_TRUE(sent.values.Find("support")->AsBool());
    EXPECT_TRUE(Lane(tab == 1 ? CivilRepair : CivilLane).IsEmpty()) << "the server decides, not the local rules";
    Drain();
  }
}

TEST_F(UnitOperationsTest, AServerOwnedLaneGoesAsLaneCommandsAndOffersCollectAtZero) {
  Start();
  Economy::BuildingInstance& shipyard = Shipyard();
  RecordAlliance();
  LaneJob(CivilLane, "Unit_Hauler", ProductionLaneState::Active, 2, true);
  Open(shipyard);
  ASSERT_NE(Find("UnitServerRefresh"), nullptr);
  ASSERT_TRUE(Tap(std::string("Pause:") + CivilLane));
  EXPECT_EQ(operations, std::vector<std::string>{"production-pause job-7 paused"});
  EXPECT_FALSE(Lane(CivilLane).PlayerPaused()) << "never the local rules";
  ASSERT_TRUE(Tap("UnitServerRefresh"));
  EXPECT_EQ(operations.back(), "view");

  // A redraw builds a new modal, so comparing modal addresses tells a redraw from a text update in
  // place.
  Engine::GameObject* before = hud->Sheets().Modal();
  // The server's countdown runs out: the same job, no time left.
  LaneJob(CivilLane, "Unit_Hauler", ProductionLaneState::Active, 0, true);
  Refresh();
  Engine::GameObject* after = hud->Sheets().Modal();
  EXPECT_NE(after, before) << "the ready flag flipped and redrew";
  ASSERT_NE(Find(std::string("Collect:") + CivilLane), nullptr);
  // The ready flag is now true both as drawn and as computed. Another refresh must leave the sheet
  // alone, or it would be rebuilt again and again.
  Refresh();
  EXPECT_EQ(hud->Sheets().Modal(), after) << "once";
  operations.clear();
  ASSERT_TRUE(Tap(std::string("Collect:") + CivilLane));
  EXPECT_EQ(operations, std::vector<std::string>{"production-collect job-7 running"});
  EXPECT_FALSE(Lane(CivilLane).IsEmpty());
}

TEST_F(UnitOperationsTest, AServerOwnedLanePastItsEndOffersCollectOnlyWhileItRuns) {
  struct Case {
    const char* name;
    bool paused;
    bool stalled;
    bool collect;
    const char* status;
  };
  const Case cases[] = {
      {"running", false, false, true, "0s"},
      {"paused", true, false, false, "Duraklatıldı"},
      {"stalled for energy", false, true, false, "Enerji bekliyor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    operations.clear();
    Start();
    Economy::BuildingInstance& shipyard = Shipyard();
    RecordAlliance();
    // A remaining time of -1 puts the end just before now, so the time is up in all three cases
    // and only the paused and stalled flags decide whether Collect is offered. The running lane's
    // status still reads 0s, not a negative time.
    LaneJob(CivilLane, "Unit_Hauler", ProductionLaneState::Active, -1, true, "job-7", c.paused, c.stalled);
    Open(shipyard);
    Engine::GameObject* drawn = hud->Sheets().Modal();
    EXPECT_EQ(Find(std::string("Collect:") + CivilLane) != nullptr, c.collect);
    EXPECT_EQ(Find(std::string("Pause:") + CivilLane) == nullptr, c.collect);
    Refresh();
    EXPECT_EQ(TextOf("Paragraph"), c.status);
    EXPECT_EQ(hud->Sheets().Modal(), drawn) << "its ready flag stays as drawn";
    if (!c.collect) {
      // Waiting for energy is not the player's pause, so the stalled lane's button still offers
      // Duraklat.
      EXPECT_EQ(TextOf(std::string("Pause:") + CivilLane), c.paused ? "Devam et" : "Duraklat");
      continue;
    }
    ASSERT_TRUE(Tap(std::string("Collect:") + CivilLane));
    EXPECT_EQ(operations, std::vector<std::string>{"production-collect job-7 running"});
  }
}

TEST_F(UnitOperationsTest, ASwappedJobRedrawsAndALostBuildingCloses) {
  Start();
  Economy::BuildingInstance& shipyard = Shipyard();
  LaneJob(CivilLane, "Unit_Hauler", ProductionLaneState::Active, 600, true, "job-7");
  Open(shipyard);
  Engine::GameObject* drawn = hud->Sheets().Modal();
  // State and remaining time match the first job; only the unit and job id differ, so a refresh
  // that compared the state alone would miss the swap.
  LaneJob(CivilLane, "Unit_Salvager", ProductionLaneState::Active, 600, true, "job-8");
  Refresh();
  EXPECT_NE(hud->Sheets().Modal(), drawn) << "same state, another job";
  EXPECT_EQ(TextOf("Heading"), "Standart Kurtarma Gemisi · T1 ×3");
  // A job from outside naming a unit the game does not know shows its id, and no art from it.
  LaneJob(CivilLane, "Unit_<b>Ghost</b>", ProductionLaneState::Active, 600, true, "job-x");
  Refresh();
  EXPECT_EQ(TextOf("Heading"), "Unit_<b>Ghost</b> ×3");
  EXPECT_EQ(Find("CivilianHull:Unit_<b>Ghost</b>"), nullptr);
  // A tap on a lane changed since drawing redraws instead of acting.
  RecordAlliance();
  Engine::GameObject* pause = Find(std::string("Pause:") + CivilLane);
  ASSERT_NE(pause, nullptr);
  LaneJob(CivilLane, "Unit_Hauler", ProductionLaneState::Active, 600, true, "job-9");
  // Raises the click event directly, with no refresh since job-9 came in: the button was drawn for
  // job-x. The handler has to notice the difference itself, before it calls the alliance hook.
  pause->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  Step();
  EXPECT_TRUE(operations.empty());

  session->Buildings()->Remove(&shipyard);
  Refresh();
  EXPECT_EQ(hud->Sheets().Modal(), nullptr);
}

TEST_F(UnitOperationsTest, LanesOpenTheSpeedupsAndTheEnergyThroughTheirSlots) {
  Start();
  Economy::BuildingInstance& shipyard = Shipyard();
  LaneJob(CivilLane, "Unit_Hauler", ProductionLaneState::Active, 600);
  Open(shipyard);
  EXPECT_FALSE(On(std::string("Speedup:") + CivilLane)) << "drawn disabled while the speed-up sheet is missing";
  EXPECT_FALSE(On("UnitEnergy"));
  std::string opened;
  std::function<void()> back;
  hud->Context().HooksOf<DrawerHooks>().OpenJobSpeedups = [&](const std::string& job, const std::string& title,
                                                              std::function<void()> leave, bool) {
    opened = job + " | " + title;
    back = std::move(leave);
  };
  int energy = 0;
  hud->Context().HooksOf<BuildingRouteHooks>().OpenEnergy = [&] { ++energy; };
  Step();
  ASSERT_TRUE(Tap(std::string("Speedup:") + CivilLane));
  // The job key joins "lane", the lane id and the job id with colons. The title gives unit and
  // tier but leaves out the amount of 3.
  EXPECT_EQ(opened, std::string("lane:") + CivilLane + ":job-7 | Standart Yük Gemisi · T1");
  ASSERT_TRUE(back);
  // The callback has to work with the sheet already closed, so it opens the lanes again instead of
  // relying on the old widgets.
  hud->Sheets().CloseSheet();
  back();
  Step();
  EXPECT_NE(Find(std::string("Pause:") + CivilLane), nullptr) << "back to the lanes";
  ASSERT_TRUE(Tap("UnitEnergy"));
  EXPECT_EQ(energy, 1);
}

TEST_F(UnitOperationsTest, ACostCratesCanCoverShowsTheHintAndOpensTheApproval) {
  struct Case {
    const char* name;
    const char* building;
    const char* lane;
  };
  const std::vector<Case> cases = {
      {"the lanes sheet", "CivilianShipyard", CivilLane},
      {"the robot page", "RobotFoundry", Testing::RobotLane},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Testing::FakeCrateOwner quest{true};
    Testing::FakeCrateOwner event;
    Testing::FakeCrateOwner choice;
    quest.Put("q1", Testing::FakeCrateOwner::Pack{1, {{"Metal", 1'000}}});
    Testing::CrateOwnersSeam::Set(*session, &quest, &event, &choice);
    Economy::BuildingInstance& building = Build(c.building);
    Give("Water", 100'000);
    Give("Ionex", 100'000);
    Economy::ResourceInventory& inventory = *session->Inventory();
    const Core::ResourceDefinition* metal = session->Database()->GetResource("Metal");
    // Spends exactly what is held, so metal is at 0 whatever the colony began with, while water
    // and ionex are plentiful. The shortage left is one that the quest pack of 1'000 metal can
    // help with.
    ASSERT_TRUE(inventory.TrySpend(std::vector<Core::ResourceAmount>{{metal, inventory.Get(metal)}}));
    Open(building);
    const std::string start = std::string("Start:") + c.lane;
    ASSERT_TRUE(On(start)) << "crates can make up the metal";
    EXPECT_EQ(TextOf(Find("RobotReason") ? "RobotReason" : "ActionReason"), hud->CrateApprovals().CratesHint());
    ASSERT_TRUE(Tap(start));
    EXPECT_EQ(Title(), "Kaynakları tamamla");
    EXPECT_TRUE(Lane(c.lane).IsEmpty()) << "nothing starts before the approval";
    // The session was given the addresses of locals of this loop body, so they are withdrawn
    // before the scope ends.
    Testing::CrateOwnersSeam::Set(*session, nullptr, nullptr, nullptr);
  }
}

TEST_F(UnitOperationsTest, TheLanesDrawLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    for (const char* picture : {"unit_operations", "unit_repair"}) {
      const bool repair = std::string(picture) == "unit_repair";
      const std::string name = std::string(picture) + (english ? "_en" : "_tr");
      SCOPED_TRACE(name);
      Start(english);
      Economy::BuildingInstance& shipyard = Shipyard();
      Economy::BuildingInstance& space = Build("SpaceShipyard");
      if (repair) {
        session->UnitProduction()->AddDamaged("Unit_Raider", 1, 4);
        LaneJob("SpaceShipyard:Guardian:Repair", "Unit_Guardian", ProductionLaneState::Active, 1'200);
        Open(space, 1);
      } else {
        LaneJob(CivilLane, "Unit_Hauler", ProductionLaneState::Active, 1'200);
        Open(shipyard, 0);
      }
      frames->StepFrames(3, 0.3);
      Testing::UiDriver ui{*frames};
      // Checks that the picture renders; how it reads is judged by looking at the file, such as
      // unit_repair_en.png.
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
      if (!repair) {
        // The same lane idle again.
        const_cast<Economy::ProductionLane&>(Lane(CivilLane)).Clear();
        Open(shipyard, 0);
        frames->StepFrames(3, 0.3);
        ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + "_idle.png").string()).ok);
      }
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
