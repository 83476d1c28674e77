// Speed-ups as the session wires them, over the shipped game data and a fake clock: the busy
// jobs of the real services in the list's order, items shortening each, a lane brought to now
// completing in the same settle, and quick finish behind the playtest gate.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/modifiers/production_modifier.h"
#include "core/research_definition.h"
#include "core/save/game_save_data.h"
#include "core/save/unit_production_save_data.h"
#include "core/time_provider.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_support.h"
#include "economy/items/quick_finish.h"
#include "economy/items/speedup_inventory.h"
#include "economy/items/speedup_session.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "quests/quest_service.h"
#include "session/game_session.h"
#include "session/session_vocabulary.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/frame_driver.h"
#include "testing/local_playtest_tools_seam.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Economy::ArenaSpeedupJob;
using Economy::SpeedupKind;
using Economy::SpeedupStock;

// The lane's key as FindLane takes it; the job's id puts "lane:" before it and the lane's own job
// id after it.
constexpr const char* RaiderLane = "SpaceShipyard:Raider:Production";

// The session's port with a journal stock of the test's own, set case by case; everything else
// is the session's.
class StockedSession final : public Economy::ISpeedupSession {
 public:
  // Only a reference is kept, so the wrapped port must outlive this object.
  explicit StockedSession(Economy::ISpeedupSession& session) : session(session) {}

  // Counts by item length in minutes, for each kind: {{60, 1}} is one item of sixty minutes.
  std::map<SpeedupKind, SpeedupStock> journal;

  bool ServerOwnsColonyEconomy() const override { return session.ServerOwnsColonyEconomy(); }
  std::optional<std::string> SaveBlockedReason() const override { return session.SaveBlockedReason(); }
  bool ServerConfigured() const override { return session.ServerConfigured(); }
  bool ServerBusy() const override { return session.ServerBusy(); }
  bool ServerHasPendingAttack() const override { return session.ServerHasPendingAttack(); }
  bool PendingProgressCommand() const override { return session.PendingProgressCommand(); }
  bool PendingAllianceCommand() const override { return session.PendingAllianceCommand(); }
  bool HasServerView() const override { return session.HasServerView(); }
  int64_t ServerViewWorldRevision() const override { return session.ServerViewWorldRevision(); }
  int64_t AppliedWorldRevision() const override { return session.AppliedWorldRevision(); }
  const Economy::ServerItemCounts* ServerItems() const override { return session.ServerItems(); }
  void StartSpeedupCommand(Engine::Json::Value values) override { session.StartSpeedupCommand(std::move(values)); }
  std::optional<Economy::SpeedupAllianceRights> FreshAllianceRights() const override {
    return session.FreshAllianceRights();
  }
  std::vector<ArenaSpeedupJob> SpeedupTargets() override { return session.SpeedupTargets(); }
  // Returns a pointer into the map, so a spent item shows in the journal the test reads. A kind
  // the test never set gives null, not an empty stock.
  SpeedupStock* JournalStock(SpeedupKind kind) override {
    auto found = journal.find(kind);
    return found != journal.end() ? &found->second : nullptr;
  }
  void SetJournalStock(SpeedupKind kind, SpeedupStock stock) override { journal[kind] = std::move(stock); }
  int64_t ArenaItemCount(std::string_view id) const override { return session.ArenaItemCount(id); }
  bool UseArenaItem(const std::string& request, const std::string& item, const std::string& job,
                    const std::function<bool(int64_t)>& apply) override {
    return session.UseArenaItem(request, item, job, apply);
  }
  bool AdjustArenaItem(const std::string& item, int64_t delta) override { return session.AdjustArenaItem(item, delta); }
  Economy::DiamondWallet* Wallet() override { return session.Wallet(); }
  bool LocalPlaytestAvailable() const override { return session.LocalPlaytestAvailable(); }
  std::optional<std::string> Save() override { return session.Save(); }

 private:
  Economy::ISpeedupSession& session;
};

class SessionSpeedupsTest : public ::testing::Test {
 protected:
  SessionSpeedupsTest() {
    Engine::Log::SetEchoToStderr(false);
    database = Testing::ShippedDatabase();
  }
  // The pending profile is reached through the class and not through a session, so it is cleared
  // here lest one test leave it to the next.
  ~SessionSpeedupsTest() override { GameSession::PendingCloudProfile().reset(); }

  // Builds in the next free fixed slot; value() throws when the kind has none left.
  Economy::BuildingInstance& Place(const char* kind, int32_t level = 1) {
    const BuildingDefinition* definition = database->GetBuilding(kind);
    EXPECT_NE(definition, nullptr) << kind;
    return session->Buildings()->Create(definition, session->Buildings()->NextFixedSlot(definition).value(), level,
                                        ConstructionState::Idle);
  }

  // A reactor upgrading, a mine adding its first area, research and a raider batch running.
  void StartFourJobs() {
    // The new colony's command center makes way for one of level 10, placed below.
    Economy::BuildingManager& buildings = *session->Buildings();
    ASSERT_TRUE(buildings.Remove(buildings.CommandCenterInstance()));
    // Levels whose jobs take minutes rather than seconds.
    Place(database->CommandCenter()->id.c_str(), 10);
    // Level 9, so that the upgrade under way is to level 10, the number the job's id carries.
    reactor = &Place("VoidReactor", 9);
    // The shipped mines produce on their levels: the area job is that of a fixture kind, the Metal
    // mine with areas whose levels take minutes.
    areaMine = *database->GetBuilding("MetalMine");
    // A changed copy of the shipped mine. It is a member of the fixture because the building is
    // created from its address, which must hold after this function returns.
    areaMine.usesSubUnits = true;
    areaMine.subUnitUnlocks = {{1, 3}};
    areaMine.subUnitLevels.clear();
    // Each level takes 600 seconds: long enough to lose a minute and still run, and short enough
    // for a single sixty-minute item to finish.
    for (int32_t level = 1; level <= 10; ++level) {
      Core::SubUnitLevelData area;
      area.upgradeCost = {{database->GetResource("Metal"), 100.0 * level}};
      area.constructionTimeSeconds = 600;
      area.productionPerHour = {{database->GetResource("Metal"), 60.0 * level}};
      areaMine.subUnitLevels.push_back(area);
    }
    mine = &session->Buildings()->Create(&areaMine, session->Buildings()->NextFixedSlot(&areaMine).value(), 9,
                                         ConstructionState::Idle);
    // The area is put at level 8 directly, so its upgrade is to level 9. The level is set on the
    // area alone, so the mine is marked dirty as a step of its own.
    mine->AddSubUnit().RestoreLevel(8);
    mine->MarkDirty();
    Place("ResearchCenter");
    Place("SpaceShipyard");
    // Raises the energy output, so that the added buildings do not leave the colony short of
    // energy for its jobs.
    session->ProductionSystem()->AddModifier(ProductionModifier("test:ample-grid", 10.0f, ProductionModifier::Never,
                                                                ModifierTarget::EnergyOutput, "",
                                                                ModifierOperation::Multiplicative));
    for (const char* resource : {"Metal", "Ionex", "Water", "EnergyCrystal"})
      session->Inventory()->Add(database->GetResource(resource), 20'000);
    // The reactor and the mine's area are both construction jobs and must run at the same time,
    // which takes two builders.
    buildings.SetSecondBuilderOwned(true);
    // The opening route's short fixed times would end the jobs before the test uses them.
    session->Prologue()->Finish(session->Clock()->Now());
    // Started after the resources, the builder and the end of the prologue are in place, since
    // each start has to succeed for the tests to find four jobs.
    ASSERT_TRUE(buildings.TryStartUpgrade(reactor));
    ASSERT_TRUE(buildings.TryUpgradeSubUnit(mine, 0));
    ASSERT_TRUE(session->Research()->TryStartResearch(database->GetResearch("R2_MetalProduction")));
    ASSERT_EQ(session->UnitProduction()->TryStartProduction("Unit_Raider", 1, 200),
              Economy::UnitProductionResult::Success);
  }

  // The cast is dereferenced unchecked, so the session must exist and run on a fake time provider.
  FakeTimeProvider& Fake() { return *dynamic_cast<FakeTimeProvider*>(session->TimeProvider()); }

  std::shared_ptr<const GameDatabase> database;
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Engine::LogCapture log;
  // Null until a test creates its session; the reactor and mine below are set by StartFourJobs and
  // belong to that session's buildings.
  GameSession* session = nullptr;
  Economy::BuildingInstance* reactor = nullptr;
  Economy::BuildingInstance* mine = nullptr;
  BuildingDefinition areaMine;
};

TEST_F(SessionSpeedupsTest, ItemsShortenEachBusyJobOfTheRealServices) {
  session = GameSession::Create(database, true, "debug");
  ASSERT_TRUE(session->IsReady());
  StartFourJobs();
  Fake().Advance(10);

  // Listed once and kept for the whole test: a job's remaining time is read from its live service,
  // so it falls after each item without a new list.
  const std::vector<ArenaSpeedupJob> jobs = session->Speedups().SpeedupTargets();
  ASSERT_EQ(jobs.size(), 4u);
  const Countdown reactorJob = reactor->ConstructionCountdown();
  // The id is made of the building, the level being built and the start time, so a later upgrade
  // of the same building gets another id.
  EXPECT_EQ(jobs[0].Id, "building:" + reactor->UniqueId() + ":10:" + std::to_string(reactorJob.StartTimestamp()));
  // Here the 0 is the area's index in the mine and the 9 is the level it is growing to.
  EXPECT_EQ(jobs[1].Id,
            "subunit:" + mine->UniqueId() + ":0:9:" + std::to_string(mine->SubUnits()[0].Countdown().StartTimestamp()));
  EXPECT_EQ(jobs[2].Id, session->Research()->Jobs()[0].Id());
  EXPECT_EQ(jobs[3].Id,
            "lane:" + std::string(RaiderLane) + ":" + session->UnitProduction()->FindLane(RaiderLane)->JobId());
  const SpeedupKind kinds[] = {SpeedupKind::Construction, SpeedupKind::Construction, SpeedupKind::Research,
                               SpeedupKind::Production};
  for (size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(jobs[i].Kind, kinds[i]) << jobs[i].Id;

  // A new colony's journal holds no items, and the workshop has no rights to judge.
  EXPECT_TRUE(Economy::SpeedupInventory::Durations(session->Speedups(), SpeedupKind::General).empty());
  // No five-minute item is held, so nothing is used even though the job exists and is running.
  EXPECT_FALSE(Economy::SpeedupInventory::Use(session->Speedups(), SpeedupKind::General, 5, jobs[0].Id));
  EXPECT_EQ(Economy::SpeedupInventory::Convert(session->Speedups(), SpeedupKind::Construction, {{15, 4}}),
            "Sinyal haklarını yeniden eşitle.");

  // A General minute for every job, typed items only where they fit.
  StockedSession stocked(session->Speedups());
  // Four one-minute items, one for each of the four jobs, so the loop below must leave exactly
  // none.
  stocked.journal[SpeedupKind::General] = {{1, 4}};
  stocked.journal[SpeedupKind::Research] = {{60, 1}};
  for (const ArenaSpeedupJob& job : jobs) {
    SCOPED_TRACE(job.Id);
    const int64_t before = job.RemainingSeconds();
    // With more than a minute left, the item takes off its full 60 seconds; a shorter job would
    // stop at zero and spoil the exact comparison.
    ASSERT_GT(before, 60);
    ASSERT_TRUE(Economy::SpeedupInventory::Use(stocked, SpeedupKind::General, 1, job.Id));
    EXPECT_EQ(job.RemainingSeconds(), before - 60);
  }
  EXPECT_EQ(stocked.journal[SpeedupKind::General][1], 0);
  // The first job is construction, so a research item is refused, and a refused item must stay in
  // stock.
  EXPECT_FALSE(Economy::SpeedupInventory::Use(stocked, SpeedupKind::Research, 60, jobs[0].Id));
  EXPECT_EQ(stocked.journal[SpeedupKind::Research][60], 1);

  // Enough items bring the lane to now: it completes in the same settle, with no tick between.
  const int64_t left = jobs[3].RemainingSeconds();
  // Rounded up to cover the whole rest: with 130 seconds left, 130 / 60 + 1 gives 3 items, or 180
  // seconds. With exactly 120 left it also gives 3, one more than needed.
  stocked.journal[SpeedupKind::Production] = {{1, left / 60 + 1}};
  // The stock is shown to be enough before any of it is spent.
  ASSERT_TRUE(Economy::QuickFinish::Plan(stocked, &jobs[3]).has_value());
  // Stops as soon as the lane is no longer active, since an item used on a finished job would fail
  // the assertion. The bound allows as many uses as there are items.
  for (int64_t i = 0; i <= left / 60 && session->UnitProduction()->FindLane(RaiderLane)->IsActive(); ++i)
    ASSERT_TRUE(Economy::SpeedupInventory::Use(stocked, SpeedupKind::Production, 1, jobs[3].Id));
  EXPECT_TRUE(session->UnitProduction()->FindLane(RaiderLane)->AwaitsCollection());
  // The job kept from the old list now reads zero and refuses more time, so a stale entry cannot
  // shorten a finished lane.
  EXPECT_EQ(jobs[3].RemainingSeconds(), 0);
  EXPECT_FALSE(jobs[3].Apply(60));
}

TEST_F(SessionSpeedupsTest, ARepairLaneTakesRepairItems) {
  session = GameSession::Create(database, true, "debug");
  StartFourJobs();
  const int64_t now = session->Clock()->Now();
  // Both lanes belong to the same ship, so only the lane's kind can tell which items fit.
  ProductionLaneSaveData repair;
  repair.LaneId = "SpaceShipyard:Raider:Repair";
  repair.Kind = ProductionLaneKind::Repair;
  repair.ServerOwned = true;
  repair.UnitId = "Unit_Raider";
  repair.Quantity = 3;
  repair.State = ProductionLaneState::Active;
  repair.StartedAt = now;
  // Ends 600 seconds from now, so the lane is still busy when the jobs are listed.
  repair.CompletesAt = now + 600;
  repair.JobId = "server-repair";
  // The lane comes in as the server's state rather than being started locally; the raider batch
  // already running must stay in the list beside it.
  session->UnitProduction()->ApplyServerMilitary(std::vector<ProductionLaneSaveData>{repair}, {});
  const std::vector<ArenaSpeedupJob> jobs = session->Speedups().SpeedupTargets();
  std::vector<std::pair<std::string, SpeedupKind>> lanes;
  // A search backwards from position 0 can match only at the start, so this keeps the ids that
  // begin with "lane:". Building and research jobs drop out.
  for (const ArenaSpeedupJob& job : jobs)
    if (job.Id.rfind("lane:", 0) == 0) lanes.emplace_back(job.Id, job.Kind);
  // The order is checked too: production comes before repair. The repair id is the lane's id
  // followed by the job id the server gave.
  EXPECT_EQ(lanes,
            (std::vector<std::pair<std::string, SpeedupKind>>{
                {"lane:" + std::string(RaiderLane) + ":" + session->UnitProduction()->FindLane(RaiderLane)->JobId(),
                 SpeedupKind::Production},
                {"lane:SpaceShipyard:Raider:Repair:server-repair", SpeedupKind::Repair}}));
}

TEST_F(SessionSpeedupsTest, QuickFinishRunsOnlyThroughTheOpenedGate) {
  session = GameSession::Create(database, true, "debug");
  StartFourJobs();
  const std::vector<ArenaSpeedupJob> jobs = session->Speedups().SpeedupTargets();
  ASSERT_FALSE(jobs.empty());
  Economy::DiamondWallet& wallet = *session->Diamond();
  wallet.Grant(100'000);
  // Read after the grant, so the later checks hold whatever the wallet started with.
  const int64_t balance = wallet.Balance();

  StockedSession stocked(session->Speedups());
  stocked.journal[SpeedupKind::General] = {{60, 1}};
  const ArenaSpeedupJob& area = jobs[1];
  // One sixty-minute item is 3,600 seconds, so the single item stocked above must cover the area's
  // whole rest.
  ASSERT_LT(area.RemainingSeconds(), 3'600);

  // The game itself never opens it.
  EXPECT_FALSE(Economy::QuickFinish::Allowed(session->Speedups()));
  // Behind the closed gate both ways of finishing must refuse, even with a full wallet and a
  // fitting item, and must leave levels, balance and stock as they were.
  EXPECT_FALSE(Economy::QuickFinish::Velix(session->Speedups(), jobs[0].Id));
  EXPECT_FALSE(Economy::QuickFinish::Items(stocked, area.Id));
  EXPECT_EQ(wallet.Balance(), balance);
  EXPECT_EQ(reactor->Level(), 9);
  EXPECT_EQ(mine->SubUnits()[0].Level(), 8);
  EXPECT_EQ(stocked.journal[SpeedupKind::General][60], 1);

  Testing::LocalPlaytestToolsSeam::Open(true);
  // The price is taken first, because it depends on the time left, and none is left once the job
  // is finished. The clock does not move in between, so the charge must match it exactly.
  const int64_t price = Economy::QuickFinish::VelixCost(jobs[0].RemainingSeconds());
  ASSERT_TRUE(Economy::QuickFinish::Velix(session->Speedups(), jobs[0].Id));
  EXPECT_EQ(reactor->Level(), 10);
  EXPECT_EQ(wallet.Balance(), balance - price);
  // The item is spent whole although the area needs less than an hour: the stock goes from 1 to 0
  // and no rest is given back.
  ASSERT_TRUE(Economy::QuickFinish::Items(stocked, area.Id));
  EXPECT_EQ(mine->SubUnits()[0].Level(), 9);
  EXPECT_EQ(stocked.journal[SpeedupKind::General][60], 0);
  // The jobs are gone: their keys finish nothing and cost nothing.
  stocked.journal[SpeedupKind::General][60] = 1;
  // An item was put back first, so the refusal comes from the missing job and not from an empty
  // stock.
  EXPECT_FALSE(Economy::QuickFinish::Items(stocked, area.Id));
  EXPECT_EQ(stocked.journal[SpeedupKind::General][60], 1);
  EXPECT_FALSE(Economy::QuickFinish::Velix(session->Speedups(), jobs[0].Id));
  EXPECT_EQ(wallet.Balance(), balance - price);
}

// The quest journal's own items, won from a chest, shorten a job through the session's port and
// finish another behind the gate; the save holds what is left.
TEST_F(SessionSpeedupsTest, JournalItemsFinishAJobThroughTheSessionPort) {
  session = GameSession::Create(database, true, "debug");
  StartFourJobs();
  Quests::QuestService& quests = *session->Quests();
  const int64_t now = session->Clock()->Now();
  // The factor is 64 bits wide, so the product is too: level 10 gives 10,000.
  quests.Initialize(now, 10, [](int32_t level) { return int64_t{1'000} * level; });
  // Each record has an id of its own, h0 to h2, so that it counts as a separate hunt.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(quests.Record("h" + std::to_string(i), "hunt", now, 1));
  // The chest is claimed by day number, the time in seconds divided by the 86,400 of a day:
  // 172,800 falls on day 2.
  ASSERT_TRUE(quests.ClaimChest(now / 86'400, 20).has_value());
  // The chest gave one General item of five minutes, which the rest of the test spends.
  ASSERT_EQ(quests.Journal().Speedups.at(5), 1);

  const std::vector<ArenaSpeedupJob> jobs = session->Speedups().SpeedupTargets();
  ASSERT_EQ(jobs.size(), 4u);
  const int64_t before = jobs[0].RemainingSeconds();
  EXPECT_EQ(Economy::SpeedupInventory::Durations(session->Speedups(), SpeedupKind::General), std::vector<int32_t>{5});
  ASSERT_TRUE(Economy::SpeedupInventory::Use(session->Speedups(), SpeedupKind::General, 5, jobs[0].Id));
  // Five minutes are 300 seconds, taken off in full because the reactor's job has more than that
  // left.
  EXPECT_EQ(jobs[0].RemainingSeconds(), before - 300);
  // The entry stays at zero instead of being erased, or at() would throw. Such an entry must count
  // as no item, which the next use shows.
  EXPECT_EQ(quests.Journal().Speedups.at(5), 0);
  EXPECT_FALSE(Economy::SpeedupInventory::Use(session->Speedups(), SpeedupKind::General, 5, jobs[0].Id));

  // A typed stock the journal lacks is none until items arrive; then quick finish spends it.
  const ArenaSpeedupJob& area = jobs[1];
  // Null, and not an empty stock, while the journal has no entry for the kind.
  EXPECT_EQ(session->Speedups().JournalStock(SpeedupKind::Construction), nullptr);
  // Written through the port, then read from the quest journal itself to show that both are the
  // same stock.
  session->Speedups().SetJournalStock(SpeedupKind::Construction, {{60, 2}});
  EXPECT_EQ(quests.Journal().TypedSpeedups.at("Construction").at(60), 2);
  // The items are there but the gate is still closed, so this must fail without spending any; the
  // count of 1 checked further down depends on it.
  EXPECT_FALSE(Economy::QuickFinish::Items(session->Speedups(), area.Id));
  Testing::LocalPlaytestToolsSeam::Open(true);
  ASSERT_TRUE(Economy::QuickFinish::Items(session->Speedups(), area.Id));
  EXPECT_EQ(mine->SubUnits()[0].Level(), 9);
  // One of the two sixty-minute items paid for the whole area, and the other is left.
  EXPECT_EQ(quests.Journal().TypedSpeedups.at("Construction").at(60), 1);
  const GameSaveData saved = session->BuildSaveData();
  ASSERT_TRUE(saved.Quests.has_value());
  // The save keeps the spent General item as a zero count as well as the construction item that is
  // left.
  EXPECT_EQ(saved.Quests->Journal.Speedups.at(5), 0);
  EXPECT_EQ(saved.Quests->Journal.TypedSpeedups.at("Construction").at(60), 1);
}

TEST_F(SessionSpeedupsTest, WithAServerAnItemIsAColonyCommandStartedOnTheSession) {
  session = GameSession::Create(database, true, "debug");
  StartFourJobs();
  Testing::FakeArenaRemoteClient client;
  // The view is made first, since its items can be set only once it exists.
  client.view = Server::ArenaRemoteView{};
  // The server counts items by a name that holds both kind and minutes, so a five-minute
  // construction item is looked up under this key.
  client.view->Items = Economy::ServerItemCounts{{"ConstructionSpeedup5Minutes", 2}};
  session->SetRemote(&client);
  const std::vector<ArenaSpeedupJob> jobs = session->Speedups().SpeedupTargets();
  const int64_t before = jobs[0].RemainingSeconds();
  // True here means that the command was started, not that the job has been shortened.
  ASSERT_TRUE(Economy::SpeedupInventory::Use(session->Speedups(), SpeedupKind::Construction, 5, jobs[0].Id));
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  EXPECT_EQ(client.colonyCommands[0].action, "speedup");
  // Compared as text, so the order of the keys matters as well as their values. The job goes by
  // the same id the local list gives it.
  EXPECT_EQ(Engine::Json::WriteCompact(client.colonyCommands[0].values),
            R"({"job":")" + jobs[0].Id + R"(","mode":"item","item":"ConstructionSpeedup5Minutes"})");
  EXPECT_EQ(client.posted, std::vector<std::string>{"colony"});
  // The server shortens the job; locally nothing moved.
  EXPECT_EQ(jobs[0].RemainingSeconds(), before);
  // The answer is given and a frame run while the client still exists, so that the routine waiting
  // on it can go on.
  client.AnswerNext();
  frames.Step(0.1);
  // The client lives on this test's stack and goes before the fixture does, so the session must
  // let go of it here.
  session->SetRemote(nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::Session
