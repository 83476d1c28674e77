/*
 * Runs the speed-up road inside an offline HUD with a fake remote client, checking which jobs may
 * be sped up, where a finish is sent and when the busy-job list is taken again. A case starts a
 * fresh colony, puts a building, lane or research into a chosen state and asks the road about its
 * key. It then reads either the commands the fake client recorded, after stepping a frame, or the
 * session's own balance, level and ticks. The playtest gate is set through a static call and
 * outlives a fixture, so the cases that open it close it again at their end.
 */
#include "ui/hud/roads/colony_speedup_road.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/building_manager_jobs.h"
#include "economy/research/research_manager.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/json/json_value.h"
#include "testing/frame_driver.h"
#include "testing/local_playtest_tools_seam.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "testing/server_colony_economy_seam.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"

namespace QuarnHalvane::UI {
namespace {

// The HUD host alone over the shipped colony, its Command Centre upgrading for an hour.
class ColonySpeedupRoadTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  // A new colony in a data folder of its own each time, so that cases share nothing.
  void Start(bool configured) {
    // The old HUD ends first because End still needs the old frame driver.
    Stop();
    // Each goes before the next is made: the runtime and the data folder are process-wide.
    frames.reset();
    folder.reset();
    // The folder is made before the frame driver and dropped after it, so a runtime has its data
    // folder for its whole life.
    folder = std::make_unique<Testing::ScopedDataFolder>();
    frames = std::make_unique<Testing::FrameDriver>();
    // A fresh client empties the recorded commands; cases that call Start in a loop count them
    // from zero each time.
    client = Testing::FakeArenaRemoteClient();
    ASSERT_TRUE(StartHud(*frames, false, configured));
    while (client.InFlight() > 0) client.AnswerNext();
    // One frame after the last start-up answer lets the HUD take it in before the upgrade is set.
    Step();
    Upgrade(3'600);
  }
  // Does nothing without a HUD, so Start and the destructor can both call it.
  void Stop() {
    if (hud) End(*frames);
    hud = nullptr;
  }
  void Step() { frames->Step(0.02); }
  // The countdown began 60 s ago and ends `seconds` from now: at 1,000, Upgrade(600) runs from 940
  // to 1,600 with 600 s left. Upgrade(0) gives a building that is still upgrading but has no time
  // left.
  void Upgrade(int64_t seconds) {
    const int64_t now = session->Clock()->Now();
    Centre().RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 60, now + seconds));
  }
  Economy::BuildingInstance& Centre() { return *session->Buildings()->CommandCenterInstance(); }
  std::string CentreJob() { return Economy::BuildingJobKey(Centre()); }
  ColonySpeedupRoad& Road() { return hud->Speedups(); }
  // A production lane (repair when asked) running a job for ten minutes; the service keeps its
  // lanes to itself, and this is the shortest way to one in a known state.
  Economy::ProductionLane& RunLane(bool repair = false) {
    // The cast writes to the service's own lane, not to a copy, so the road meets the job when it
    // looks through the lanes. The first lane of the wanted sort is taken.
    for (const Economy::ProductionLane& listed : session->UnitProduction()->Lanes()) {
      if ((listed.Kind() == Core::ProductionLaneKind::Repair) != repair) continue;
      auto& lane = const_cast<Economy::ProductionLane&>(listed);
      const int64_t now = session->Clock()->Now();
      lane.Begin("Raider", 1, 1, now, now + 600);
      return lane;
    }
    // A reference must be returned, so a missing lane ends the case here.
    throw std::logic_error("no lane");
  }
  // Stops in this body, while the frame driver below still exists; the members are destroyed only
  // afterwards.
  ~ColonySpeedupRoadTest() override { Stop(); }

  // Declared before the frames and so destroyed after them, the same order Start keeps by hand.
  std::unique_ptr<Testing::ScopedDataFolder> folder;
  std::unique_ptr<Testing::FrameDriver> frames;
};

// With a configured server and an editable colony the job's own state is the only thing left to
// decide, so WorkCanUse must agree with WorkAllowsSpeedup in every row.
TEST_F(ColonySpeedupRoadTest, AJobAllowsASpeedupOnlyWhileItRunsFreely) {
  struct Case {
    const char* name;
    // A function rather than a ready key: the table is built before Start, when there is no
    // session to take a job from.
    std::function<std::string(ColonySpeedupRoadTest&)> job;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"a running upgrade", [](ColonySpeedupRoadTest& t) { return t.CentreJob(); }, true},
      {"an upgrade with 0 s left",
       [](ColonySpeedupRoadTest& t) {
         t.Upgrade(0);
         return t.CentreJob();
       },
       false},
      {"a running lane", [](ColonySpeedupRoadTest& t) { return ColonySpeedupRoad::LaneKey(t.RunLane()); }, true},
      {"a lane the player paused",
       [](ColonySpeedupRoadTest& t) {
         // This lane and the two below start from the same run with 600 s left, so the one change
         // made afterwards is what refuses the speed-up.
         Economy::ProductionLane& lane = t.RunLane();
         lane.SetPlayerPaused(true);
         return ColonySpeedupRoad::LaneKey(lane);
       },
       false},
      {"a lane stalled for energy",
       [](ColonySpeedupRoadTest& t) {
         Economy::ProductionLane& lane = t.RunLane();
         lane.SetEnergyStalled(true);
         return ColonySpeedupRoad::LaneKey(lane);
       },
       false},
      {"a lane awaiting collection",
       [](ColonySpeedupRoadTest& t) {
         Economy::ProductionLane& lane = t.RunLane();
         lane.MarkComplete();
         return ColonySpeedupRoad::LaneKey(lane);
       },
       false},
      {"a stalled research",
       [](ColonySpeedupRoadTest& t) {
         // Job 0 is filled in by hand with a real research and 600 s left, so the stall alone can
         // refuse it.
         auto& job = const_cast<Economy::ResearchJob&>(t.session->Research()->Jobs()[0]);
         const int64_t now = t.session->Clock()->Now();
         job.Research = t.session->Database()->Research().front();
         job.TargetLevel = 1;
         job.Countdown = Core::Countdown(now, now + 600);
         job.Stalled = true;
         return job.Id();
       },
       false},
      {"an id no job has", [](ColonySpeedupRoadTest&) { return std::string("building:nobody:2:0"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(true);
    const std::string job = c.job(*this);
    EXPECT_EQ(Road().WorkAllowsSpeedup(job), c.allowed);
    EXPECT_EQ(Road().WorkCanUse(job), c.allowed);
  }
}

// The job itself is fine in all four rows; only who serves the finish and whether the colony may
// be edited differ.
TEST_F(ColonySpeedupRoadTest, ASpeedupNeedsAServerOrTheOpenPlaytestGateAndAnEditableColony) {
  struct Case {
    const char* name;
    bool configured;
    bool seam;
    bool editBusy;
    bool usable;
  };
  for (const Case& c : std::vector<Case>{{"offline", false, false, false, false},
                                         {"offline with the playtest gate", false, true, false, true},
                                         {"a configured server", true, false, false, true},
                                         {"a command in flight", true, false, true, false}}) {
    SCOPED_TRACE(c.name);
    Testing::LocalPlaytestToolsSeam::Open(c.seam);
    Start(c.configured);
    // Set after Start, because the flag lives in the HUD context that Start makes anew.
    hud->Context().Busy().allianceEconomyBusy = c.editBusy;
    // Stays true even offline and while busy: this question looks at the job alone, WorkCanUse
    // adds the other two conditions.
    EXPECT_TRUE(Road().WorkAllowsSpeedup(CentreJob()));
    EXPECT_EQ(Road().WorkCanUse(CentreJob()), c.usable);
    hud->Context().Busy().allianceEconomyBusy = false;
  }
  Testing::LocalPlaytestToolsSeam::Open(false);
}

TEST_F(ColonySpeedupRoadTest, AFinishGoesToTheServerWithTheFirstHeldMatchingItem) {
  Start(true);
  // A zero count, an id that is no item and the other spelling of one minute come first.
  client.EditView().Items = {
      {"GeneralSpeedup1Minutes", 0}, {"NotAnItem", 4}, {"ConstructionSpeedup1Minute", 3}, {"GeneralSpeedup1Minute", 2}};
  int redraws = 0;
  Road().FinishWork(
      CentreJob(), "item", [&] { ++redraws; }, Economy::SpeedupKind::General, 1);
  // Asked for while the item finish is still unanswered, so it must not reach the client.
  Road().FinishWork(CentreJob(), "quick", [&] { ++redraws; });
  Step();
  ASSERT_EQ(client.colonyCommands.size(), 1u) << "a second command waits for the first";
  const auto& sent = client.colonyCommands[0];
  EXPECT_EQ(sent.action, "speedup");
  EXPECT_EQ(sent.values.Find("job")->AsString(), CentreJob());
  EXPECT_EQ(sent.values.Find("mode")->AsString(), "item");
  // The construction item is held and has the right minutes, but it is of another kind, so the
  // search goes on to the fourth entry.
  EXPECT_EQ(sent.values.Find("item")->AsString(), "GeneralSpeedup1Minute");
  client.AnswerNext();
  Step();
  // Counted after the answer: the item finish redraws once and the quick one adds nothing.
  EXPECT_EQ(redraws, 1);

  // No held item of the kind and minutes: the command names none.
  Road().FinishWork(CentreJob(), "item", {}, Economy::SpeedupKind::Research, 1);
  Step();
  ASSERT_EQ(client.colonyCommands.size(), 2u);
  // The "item" entry is still in the payload, with a null value.
  EXPECT_TRUE(client.colonyCommands[1].values.Find("item")->IsNull());
}

TEST_F(ColonySpeedupRoadTest, AShortWalletOpensTheStoreAndSendsNothing) {
  Start(true);
  std::vector<std::string> shops;
  int storeBacks = 0;
  // Stands in for the store: it notes the job it was opened for and goes back at once, so
  // storeBack can be counted without a real page.
  hud->Context().HooksOf<DrawerHooks>().OpenShopPage = [&](const std::string& job, std::function<void()> back) {
    shops.push_back(job);
    if (back) back();
  };
  Economy::DiamondWallet& wallet = *session->Diamond();
  // Spends the whole balance, leaving 0, so that any price is too high.
  wallet.TrySpend(wallet.Balance());
  Road().FinishWork(CentreJob(), "velix", {}, Economy::SpeedupKind::General, 0, [&] { ++storeBacks; });
  Step();
  EXPECT_EQ(shops, std::vector<std::string>{CentreJob()});
  EXPECT_EQ(storeBacks, 1);
  EXPECT_TRUE(client.colonyCommands.empty());
  EXPECT_EQ(wallet.Balance(), 0);

  // The store slot empty: still nothing goes out.
  hud->Context().HooksOf<DrawerHooks>().OpenShopPage = nullptr;
  Road().FinishWork(CentreJob(), "velix", {});
  Step();
  EXPECT_TRUE(client.colonyCommands.empty());
}

TEST_F(ColonySpeedupRoadTest, OfflineTheColonysOwnRuleFinishesOnceTicksAndRedraws) {
  for (bool gate : {false, true}) {
    SCOPED_TRACE(gate ? "gate open" : "gate closed");
    Testing::LocalPlaytestToolsSeam::Open(gate);
    Start(false);
    const int64_t balance = session->Diamond()->Balance();
    const int64_t ticks = session->SimulationTicks();
    const int32_t level = Centre().Level();
    int redraws = 0;
    // No frame is stepped before the checks: offline the finish, the tick and the redraw all
    // happen within this call.
    Road().FinishWork(CentreJob(), "velix", [&] { ++redraws; });
    // 3,600 s at one per started 300 s.
    EXPECT_EQ(session->Diamond()->Balance(), gate ? balance - 12 : balance);
    // With the gate closed nothing at all may move: balance, ticks, redraws and level stay as they
    // were.
    EXPECT_EQ(session->SimulationTicks(), gate ? ticks + 1 : ticks);
    EXPECT_EQ(redraws, gate ? 1 : 0);
    EXPECT_EQ(Centre().Level(), gate ? level + 1 : level);
    EXPECT_EQ(Centre().IsBusy(), !gate);
  }
  Testing::LocalPlaytestToolsSeam::Open(false);
}

TEST_F(ColonySpeedupRoadTest, ALaneCommandTakesTheColonyRoadOrTheAlliancesByWhoOwnsTheEconomy) {
  std::vector<std::string> operations;
  for (bool serverEconomy : {true, false}) {
    SCOPED_TRACE(serverEconomy ? "server-owned economy" : "local economy");
    // A server is configured in both rounds; only the owner of the economy changes, so that alone
    // picks the road.
    Start(true);
    Testing::ServerColonyEconomySeam::Set(*session, serverEconomy);
    // Records each operation as "action job item", with "-" for a null item, so one string shows
    // the whole request.
    hud->Context().HooksOf<AllianceEconomyHooks>().AllianceOperation =
        [&](std::string action, Engine::Json::Value payload, std::function<void()>) -> Engine::Routine {
      operations.push_back(action + " " + payload.Find("job")->AsString() + " " +
                           (payload.Find("item")->IsNull() ? "-" : payload.Find("item")->AsString()));
      co_return;
    };
    Economy::ProductionLane& lane = RunLane();
    // ServerProduction looks at server-owned lanes only; without this the key would be handled as
    // an ordinary colony job.
    lane.SetServerOwned(true);
    const std::string key = ColonySpeedupRoad::LaneKey(lane);
    EXPECT_EQ(Road().ServerProduction(key), &lane);
    Road().FinishWork(key, "quick", {});
    Step();
    if (serverEconomy) {
      ASSERT_EQ(client.colonyCommands.size(), 1u);
      const auto& sent = client.colonyCommands[0];
      EXPECT_EQ(sent.action, "speedup");
      // The speed-up names the lane key, while the pause below and the alliance operation name the
      // lane's own job id.
      EXPECT_EQ(sent.values.Find("job")->AsString(), key);
      EXPECT_EQ(sent.values.Find("mode")->AsString(), "quick");
      EXPECT_FALSE(sent.values.Find("paused")->AsBool());
      client.AnswerNext();
      Step();
      // A pause names the lane's own job.
      Road().MilitaryAction(lane, "production-pause", {}, true, std::nullopt);
      Step();
      ASSERT_EQ(client.colonyCommands.size(), 2u);
      EXPECT_EQ(client.colonyCommands[1].action, "pause");
      EXPECT_EQ(client.colonyCommands[1].values.Find("job")->AsString(), lane.JobId());
      client.AnswerNext();
      Step();
    } else {
      EXPECT_TRUE(client.colonyCommands.empty());
      // The list is shared by both rounds, so exactly one entry also proves that the server-owned
      // round never called the alliance operation.
      EXPECT_EQ(operations, std::vector<std::string>{"production-quick " + lane.JobId() + " -"});
    }
    lane.Clear();
  }
}

TEST_F(ColonySpeedupRoadTest, APassListsTheJobsOnceUntilAFinish) {
  Start(false);
  // Counts are compared with this start, since drawing the HUD may have taken the list already.
  const int64_t before = Road().ListingsTaken();
  {
    const ColonySpeedupRoad::Pass pass(Road());
    for (int i = 0; i < 5; ++i) EXPECT_NE(Road().ActiveWork(CentreJob()), nullptr);
    EXPECT_TRUE(Road().WorkAllowsSpeedup(CentreJob()));
    // Six questions inside the pass, one listing.
    EXPECT_EQ(Road().ListingsTaken(), before + 1);
  }
  // Outside a pass each question looks again, so a change right before it is seen.
  Centre().RestoreState(Core::ConstructionState::Idle, Core::Countdown(0, 0));
  EXPECT_EQ(Road().ActiveWork(CentreJob()), nullptr);
  EXPECT_EQ(Road().ListingsTaken(), before + 2);

  Testing::LocalPlaytestToolsSeam::Open(true);
  Upgrade(600);
  // Kept in a variable because the finish changes the building that the key is made from.
  const std::string job = CentreJob();
  {
    const ColonySpeedupRoad::Pass pass(Road());
    ASSERT_NE(Road().ActiveWork(job), nullptr);
    Road().FinishWork(job, "velix", {});
    // Still inside the same pass: a list kept from before the finish would show the job here.
    EXPECT_EQ(Road().ActiveWork(job), nullptr) << "the finish took the list again";
  }
  Testing::LocalPlaytestToolsSeam::Open(false);
}

TEST_F(ColonySpeedupRoadTest, AJobKeyFindsItsBuildingWholeEvenWithAColonInTheId) {
  Start(false);
  Economy::BuildingManager& manager = *session->Buildings();
  const Core::BuildingDefinition* kind = session->Database()->GetBuilding("MetalMine");
  Economy::BuildingInstance& mine =
      manager.Create(kind, *manager.NextFixedSlot(kind), 2, Core::ConstructionState::Idle);
  // The id is changed by way of the save rows, then loaded back, to get a building whose id holds
  // a colon.
  std::vector<Core::BuildingSaveData> rows = manager.ToSnapshot();
  for (Core::BuildingSaveData& row : rows)
    if (row.UniqueId == mine.UniqueId()) row.UniqueId = "mine:7";
  manager.LoadFromSnapshot(rows);
  // Looked up again after the load; the earlier `mine` reference is not used past that point.
  Economy::BuildingInstance* odd = manager.Find("mine:7");
  ASSERT_NE(odd, nullptr);
  const int64_t now = session->Clock()->Now();
  // Only busy buildings are searched, so the mine has to be upgrading to be found.
  odd->RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now, now + 100));
  const ColonySpeedupRoad::JobBuilding found =
      ColonySpeedupRoad::FindJobBuilding(&manager, Economy::BuildingJobKey(*odd));
  EXPECT_EQ(found.building, odd);
  EXPECT_EQ(found.subUnit, nullptr);
  // The same building id with another ending finds nothing: the whole key must match, not just its
  // front.
  EXPECT_EQ(ColonySpeedupRoad::FindJobBuilding(&manager, "building:mine:7:3").building, nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::UI
