// The quest runtime over a stand-in session: colony events become counters once each, the day
// upkeep keeps records and mails past chests once, and claims are refused, made here or sent.
#include "quests/quest_runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/save/arsenal_save_data.h"
#include "core/save/colony_expedition.h"
#include "core/save/exploration_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "economy/units/production_lane.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "quests/i_quest_session.h"
#include "quests/quest_service.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Quests {
namespace {

using Core::GameResetCalendar;

constexpr int64_t Start = 1'767'225'600;  // a UTC midnight
// The tests name other days by their distance from this one: Start plus three times DaySeconds
// falls on Today + 3.
const int64_t Today = GameResetCalendar::Day(Start);

// A session whose answers are plain fields that a test can set, and whose actions are only counted
// or noted. The quest service inside it is the real one, so the totals the tests read come from
// the same code the game uses.
class FakeQuestSession final : public IQuestSession {
 public:
  explicit FakeQuestSession(const Core::GameDatabase& database) : database(database) {}

  const Core::GameDatabase& Database() const override { return database; }
  int64_t Now() const override { return now; }
  QuestService& Quests() override { return quests; }
  int32_t CommandCentreLevel() const override { return level; }
  // With no building or research manager, ObserveState skips both blocks and TrackConstruction
  // does no more than ensure the day.
  const Economy::BuildingManager* Buildings() const override { return nullptr; }
  const Economy::ResearchManager* Research() const override { return nullptr; }
  // Opening a pack locally would need an inventory, so the tests here reach that path only as far
  // as its early refusal.
  Economy::ResourceInventory* Inventory() override { return nullptr; }
  int32_t HighestClearedDssaStage() const override { return 0; }
  std::vector<int32_t> OwnedCaptainLevels() const override { return {}; }
  std::vector<Core::EquipmentItem> ArsenalItems() const override { return {}; }
  bool ServerColonyEconomy() const override { return server; }
  bool IsSaveBlocked() const override { return saveBlocked; }
  void SaveNow() override { ++saves; }
  void SimulationTick() override { ++ticks; }
  void TickProduction() override {}
  void FileQuestReward(int64_t day) override { mailed.push_back(day); }
  void GrantVelix(int64_t amount) override { velix += amount; }
  void SettleFlux() override {}
  int32_t FluxBalance() const override { return flux; }
  void RefundFlux(int32_t amount) override { flux += amount; }
  std::vector<Economy::ArenaSpeedupJob> SpeedupJobs() override { return jobs; }
  // The request is noted before the answer is given, so it appears in commands even when the
  // answer is a refusal. StartColonyCommand differs: without a client it notes nothing.
  bool UseServerSpeedup(Economy::SpeedupKind, int32_t, const std::string& jobId) override {
    commands.push_back({"speedup", Engine::Json::Value(jobId)});
    return serverTakesSpeedup;
  }
  bool StartColonyCommand(const std::string& action, Engine::Json::Value payload) override {
    if (!clientPresent) return false;
    commands.push_back({action, std::move(payload)});
    return true;
  }
  // Keeps the kind and fact id as one string, such as "CreatureWin:shared:o-1", and drops time and
  // amount. Repeats are kept, so a test can see how often the runtime passed a fact on.
  void RecordCommitteeFact(const std::string& factId, const std::string& kind, int64_t, double) override {
    committee.push_back(kind + ":" + factId);
  }

  struct Command {
    std::string action;
    Engine::Json::Value payload;
  };

  // Held by reference, so the database must outlive the session.
  const Core::GameDatabase& database;
  QuestService quests;
  int64_t now = Start;
  // Above the login threshold, so a plain Refresh also counts a login unless a test lowers the
  // level.
  int32_t level = 6;
  bool server = false;
  bool saveBlocked = false;
  bool clientPresent = true;
  bool serverTakesSpeedup = true;
  int saves = 0;
  int ticks = 0;
  int64_t velix = 0;
  int32_t flux = 0;
  std::vector<int64_t> mailed;
  std::vector<Economy::ArenaSpeedupJob> jobs;
  std::vector<Command> commands;
  std::vector<std::string> committee;
};

// Gives each test a runtime over an empty journal that begins at Start.
class QuestRuntimeTest : public ::testing::Test {
 protected:
  QuestRuntimeTest() { Engine::Log::SetEchoToStderr(false); }

  // Table tests call this again inside their loops to start each case with fresh counters. The old
  // runtime briefly refers to the session just replaced, but it is destroyed on the next line
  // without using it.
  void SetUp() override {
    database = Testing::ShippedDatabase();
    ASSERT_NE(database, nullptr);
    session = std::make_unique<FakeQuestSession>(*database);
    runtime = std::make_unique<QuestRuntime>(*session);
  }

  QuestService& Quests() { return session->quests; }
  double Total(const std::string& key) { return Quests().Total(key); }
  // Records straight into the service, past the runtime's handlers. The time is part of each id,
  // so calls with different times add new hunts, while repeating a call adds none.
  void Hunts(int count, int64_t at) {
    for (int i = 0; i < count; ++i) Quests().Record("h" + std::to_string(at) + ":" + std::to_string(i), "hunt", at, 1);
  }

  // Members are destroyed in reverse order, so the runtime goes before the session it refers to,
  // and the session before its database. Keep this order.
  std::shared_ptr<const Core::GameDatabase> database;
  std::unique_ptr<FakeQuestSession> session;
  std::unique_ptr<QuestRuntime> runtime;
};

// Builds a slot whose trip always exists, so an empty kind exercises the second half of the guard
// in Returned. Object and start time are fixed, which makes two equal trips with the same return
// time the same fact.
Core::FleetSlotSaveData Trip(std::optional<Core::TargetKind> kind, std::optional<Core::FleetCargo> cargo) {
  Core::FleetSlotSaveData slot;
  slot.SlotIndex = 2;
  slot.Cargo = cargo;
  Core::FleetTravelSaveData travel;
  travel.Kind = kind;
  travel.TargetObjectId = 77;
  travel.StartedAt = Start + 10;
  slot.Travel = travel;
  return slot;
}

TEST_F(QuestRuntimeTest, FleetReturnsCountByTheirTargetKind) {
  // The total is positive, so the cargo passes the check for an empty hold. The zero and the
  // negative amount must then be dropped one by one and not be taken off any counter.
  const Core::FleetCargo cargo{100, 50, 0, -5};
  const struct {
    const char* name;
    std::optional<Core::TargetKind> kind;
    std::optional<Core::FleetCargo> cargo;
    double returns, salvage, metal, ionex, water;
  } cases[] = {
      {"colony attack with cargo", Core::TargetKind::Colony, cargo, 1, 0, 0, 0, 0},
      {"debris with cargo", Core::TargetKind::Debris, cargo, 1, 1, 100, 50, 0},
      {"creature without cargo", Core::TargetKind::Creature, std::nullopt, 1, 0, 0, 0, 0},
      {"a world resource", Core::TargetKind::WorldResource, cargo, 0, 0, 0, 0, 0},
      {"no target kind", std::nullopt, cargo, 0, 0, 0, 0, 0},
  };
  // The cases cover the ways through Returned: a colony return without earnings, salvage with
  // earnings, a return without cargo, a kind that does not count, and no kind at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const Core::FleetSlotSaveData slot = Trip(c.kind, c.cargo);
    runtime->Returned(2, slot, Start + 600);
    runtime->Returned(2, slot, Start + 600);  // the same return reported again
    EXPECT_EQ(Total("return"), c.returns);
    EXPECT_EQ(Total("salvage-return"), c.salvage);
    EXPECT_EQ(Total("earned:Metal"), c.metal);
    EXPECT_EQ(Total("earned:Ionex"), c.ionex);
    EXPECT_EQ(Total("earned:Water"), c.water);
  }
}

TEST_F(QuestRuntimeTest, ATripWithoutTargetKindIsLoggedOnce) {
  Engine::LogCapture log;
  // The two times differ, so these would be separate facts. The single warning therefore comes
  // from LogOnce and not from recognising a repeated return.
  runtime->Returned(1, Trip(std::nullopt, std::nullopt), Start + 1);
  runtime->Returned(1, Trip(std::nullopt, std::nullopt), Start + 2);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "target kind"), 1);
  EXPECT_EQ(Total("return"), 0);
}

// Builds a hunt receipt whose carrier id equals the player id of the one battle side, which is how
// SharedWorldReturned finds the outcome. The Ionex amount of 0 is there to show that an empty
// resource counts nothing.
Core::ColonyExpedition Expedition(Combat::CombatOutcome outcome, int64_t completedAt) {
  Core::ColonyExpedition receipt;
  receipt.Order.Id = "o-1";
  receipt.Order.Operation = "hunt";
  receipt.Order.Fleet.AssignedCaptainId = "CAP_B01";
  receipt.Carrier.emplace();
  receipt.Carrier->Id = "acct:o-1";
  receipt.Carrier->Resources.insert_or_assign("Metal", 40);
  receipt.Carrier->Resources.insert_or_assign("Ionex", 0);
  Combat::CombatReport battle;
  battle.Timestamp = Start + 300;
  Combat::CombatReportSide ours;
  ours.PlayerId = "acct:o-1";
  ours.Outcome = outcome;
  battle.Sides.push_back(ours);
  receipt.Battle = battle;
  receipt.CompletedAt = completedAt;
  return receipt;
}

TEST_F(QuestRuntimeTest, SharedWorldExpeditionsCountHuntsWonAndReturnsCompleted) {
  const struct {
    const char* name;
    Combat::CombatOutcome outcome;
    int64_t completedAt;
    double hunts, returns, metal;
    std::vector<std::string> committee;
  } cases[] = {
      {"won and home", Combat::CombatOutcome::Victory, Start + 900, 1, 1, 40, {"CreatureWin:shared:o-1"}},
      {"won by retreat, still out", Combat::CombatOutcome::VictoryByRetreat, 0, 1, 0, 0, {"CreatureWin:shared:o-1"}},
      {"lost and home", Combat::CombatOutcome::Defeat, Start + 900, 0, 1, 40, {}},
  };
  // The middle case has a completion time of 0: the win counts at once while the return and the 40
  // Metal do not. The last case is the reverse, a lost battle whose return and cargo still count.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const Core::ColonyExpedition receipt = Expedition(c.outcome, c.completedAt);
    runtime->SharedWorldReturned(receipt);
    runtime->SharedWorldReturned(receipt);
    EXPECT_EQ(Total("hunt"), c.hunts);
    // The order names a captain, so each hunt won is also a captain hunt and both totals must
    // agree.
    EXPECT_EQ(Total("captain-hunt"), c.hunts);
    EXPECT_EQ(Total("return"), c.returns);
    EXPECT_EQ(Total("earned:Metal"), c.metal);
    EXPECT_EQ(Total("earned:Ionex"), 0);
    // The committee counts its own facts once; the runtime passes each report on.
    EXPECT_EQ(session->committee.size(), c.committee.size() * 2);
    if (!c.committee.empty()) {
      EXPECT_EQ(session->committee.front(), c.committee.front());
    }
  }
  // Each half of the first guard is tested on its own: a receipt without a carrier, then one
  // without an order id. Both would otherwise count as a hunt won and a return.
  SetUp();
  Core::ColonyExpedition noCarrier = Expedition(Combat::CombatOutcome::Victory, Start + 900);
  noCarrier.Carrier.reset();
  runtime->SharedWorldReturned(noCarrier);
  Core::ColonyExpedition noOrder = Expedition(Combat::CombatOutcome::Victory, Start + 900);
  noOrder.Order.Id.clear();
  runtime->SharedWorldReturned(noOrder);
  EXPECT_EQ(Total("hunt"), 0);
  EXPECT_EQ(Total("return"), 0);
}

// Begins a 60 second production lane. Repeating a report needs the same lane object, as in the
// robots case below, so that the job id is certain to be the same.
Economy::ProductionLane Lane(const std::string& unit, int32_t quantity, int32_t tier = 1) {
  Economy::ProductionLane lane("SpaceShipyard", "ships", Core::ProductionLaneKind::Production);
  lane.Begin(unit, tier, quantity, Start, Start + 60);
  return lane;
}

TEST_F(QuestRuntimeTest, UnitLanesCountProductionAndTonnageByKind) {
  const Core::UnitDefinition* robot = database->GetUnit("Unit_Robot");
  const Core::UnitDefinition* raider = database->GetUnit("Unit_Raider");
  ASSERT_NE(robot, nullptr);
  ASSERT_NE(raider, nullptr);

  const Economy::ProductionLane robots = Lane("Unit_Robot", 20);
  runtime->UnitCompleted(robots, Start + 60);
  // The time is one second later but the job id is unchanged, so neither the 20 units nor their
  // tonnage may count again.
  runtime->UnitCompleted(robots, Start + 61);  // the same job once more
  EXPECT_EQ(Total("produced:Unit_Robot"), 20);
  EXPECT_DOUBLE_EQ(Total("produced-tonnage"), 20 * robot->tonnage);
  // Robots add produced tonnage only, so the combat and civil totals must both stay at zero.
  EXPECT_EQ(Total("combat-tonnage"), 0);
  EXPECT_EQ(Total("civil-tonnage"), 0);

  // The tonnage is taken from the game data and not written as a number, so a change in the ship's
  // data does not break the test. The lane's tier of 2 must arrive as the highest combat tier.
  runtime->UnitCompleted(Lane("Unit_Raider", 3, 2), Start + 70);
  EXPECT_DOUBLE_EQ(Total("combat-tonnage"), 3 * raider->tonnage);
  EXPECT_EQ(Quests().Maximum("combat-tier"), 2);

  // The game data has no such unit, so UnitCompleted returns before recording and even the plain
  // unit count stays at zero.
  runtime->UnitCompleted(Lane("Unit_Missing", 5), Start + 80);
  EXPECT_EQ(Total("produced:Unit_Missing"), 0);
}

TEST_F(QuestRuntimeTest, SignalsAndCraftsCountOnlyWhatSucceeded) {
  Core::SignalMission mine;
  mine.Id = "s-1";
  mine.Kind = Core::SignalKind::Mine;
  mine.NodeAmount = 3;
  mine.Success = true;
  mine.CompletedAt = Start + 50;
  // Copied from the successful mission, so apart from its id the success flag is the sole
  // difference and must be what keeps it from counting.
  Core::SignalMission failed = mine;
  failed.Id = "s-2";
  failed.Success = false;
  runtime->SignalReturned(mine, Start + 100);
  runtime->SignalReturned(failed, Start + 100);
  EXPECT_EQ(Total("exploration-return"), 1);
  EXPECT_EQ(Total("gather-return"), 1);
  // A Mine signal sends the general completion fact and neither of the two facts tied to Creature
  // and Colossal signals. The failed mission sends nothing.
  EXPECT_EQ(session->committee, std::vector<std::string>{"ExplorationComplete:s-1"});

  Core::EquipmentItem item;
  item.Id = "eq-1";
  item.Rarity = Core::EquipmentRarity::Orange;
  runtime->Crafted(item, Start + 5);
  runtime->Crafted(item, Start + 6);
  EXPECT_EQ(Total("craft"), 1);
  // The observed value is the rarity's number plus one, so Orange with the value 2 gives 3.
  EXPECT_EQ(Quests().Maximum("craft-rarity"), 3);

  QuestHunt hunt;
  hunt.Resolved = false;
  runtime->HuntCompleted(hunt);
  // In field order: resolved, normal hunt, creature killed, with a captain, slot 1, object 9,
  // resolved at Start + 20. Reported twice, it must count one hunt and one captain hunt.
  hunt = QuestHunt{true, true, true, true, 1, 9, Start + 20};
  runtime->HuntCompleted(hunt);
  runtime->HuntCompleted(hunt);
  EXPECT_EQ(Total("hunt"), 1);
  EXPECT_EQ(Total("captain-hunt"), 1);
}

TEST_F(QuestRuntimeTest, DaysAwayAreRecordedAtTheFirstUpkeepWithLevelBudgetAndFlags) {
  // The journal was begun at Start when the fixture built the runtime, so moving the clock now
  // leaves three new days for the first upkeep to fill in.
  session->now = Start + 3 * GameResetCalendar::DaySeconds + 100;
  runtime->Refresh();
  const int64_t budget = runtime->Budget(6);
  EXPECT_GT(budget, 0);
  // Each day in the gap gets the level and budget known at this upkeep, not just the last one.
  for (int64_t day = Today + 1; day <= Today + 3; ++day) {
    const Core::QuestDay* record = Quests().Day(day);
    ASSERT_NE(record, nullptr) << day;
    EXPECT_EQ(record->CommandLevel, 6);
    EXPECT_EQ(record->Budget, budget);
    EXPECT_TRUE(record->Unlocked);
  }

  // Over game data with no research and no slotted building both flags have their empty answer.
  Core::GameDatabase empty;
  FakeQuestSession bare(empty);
  QuestRuntime over(bare);
  // Set after the runtime is built, so this journal also begins at Start and has three days to
  // catch up on.
  bare.now = Start + 3 * GameResetCalendar::DaySeconds;
  over.Refresh();
  for (int64_t day = Today + 1; day <= Today + 3; ++day) {
    ASSERT_NE(bare.quests.Day(day), nullptr);
    EXPECT_TRUE(bare.quests.Day(day)->AllBuildingsMax) << day;
    EXPECT_FALSE(bare.quests.Day(day)->AllResearchMax) << day;
  }
}

TEST_F(QuestRuntimeTest, LoginCountsOnceADayFromLevelFive) {
  const struct {
    int32_t level;
    double logins;
  } cases[] = {{4, 0}, {5, 1}, {9, 1}};
  // Levels 4 and 5 stand on either side of the threshold. The second upkeep comes an hour later on
  // the same day and must not add another login.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    SetUp();
    session->level = c.level;
    runtime->Refresh();
    session->now += 3600;
    runtime->Refresh();
    EXPECT_EQ(Quests().OnDay(Today, "login"), c.logins);
  }
}

TEST_F(QuestRuntimeTest, APastDayWithChestsIsMailedOnceAndOneWithoutIsLookedAtAgain) {
  runtime->Refresh();
  // Eight hunts are enough to make chests claimable, which is what gives Today something to mail.
  Hunts(8, Start + 100);
  // Two days on, both Today and the day after it are past, one with chests and one without. The
  // second upkeep shows that the mailed day is not mailed again.
  session->now = Start + 2 * GameResetCalendar::DaySeconds + 10;
  runtime->Refresh();
  runtime->Refresh();
  EXPECT_EQ(session->mailed, std::vector<int64_t>{Today});
  EXPECT_TRUE(Quests().Day(Today)->MailFiled);
  // The next day had nothing to claim: neither mailed nor marked.
  EXPECT_FALSE(Quests().Day(Today + 1)->MailFiled);
  // Its chests stay claimable after the mail.
  EXPECT_FALSE(Quests().AvailableChests(Today).empty());
}

TEST_F(QuestRuntimeTest, WhileTheServerOwnsTheEconomyTheUpkeepDoesNothing) {
  // Without these hunts there would be no chest to mail, and the empty mail list below would prove
  // nothing.
  Hunts(8, Start + 100);
  session->server = true;
  session->now = Start + 3 * GameResetCalendar::DaySeconds;
  runtime->Refresh();
  EXPECT_TRUE(session->mailed.empty());
  // Refresh returns before it ensures any day, so the journal does not grow while the clock moves
  // on.
  EXPECT_EQ(Quests().Day(Today + 1), nullptr);
  EXPECT_EQ(Quests().OnDay(Today, "login"), 0);
}

TEST_F(QuestRuntimeTest, TheSixtyPointChestPaysVelixSpeedupTubeAndStoresItsPack) {
  Hunts(8, Start + 100);
  // Only the chest at 60 is claimed, so the amounts below are this chest's alone and not the sum
  // with lower ones.
  const QuestClaimResult result = runtime->ClaimDaily(Today, 60);
  EXPECT_EQ(result, QuestClaimResult::Made(1));
  EXPECT_EQ(session->velix, 5);
  // Speed-ups are stored by their length in minutes, so this is one speed-up of 10 minutes.
  EXPECT_EQ(Quests().Journal().Speedups.at(10), 1);
  EXPECT_EQ(Quests().Journal().FluxTubes, 1);
  EXPECT_TRUE(Quests().Journal().Packs.contains("daily:" + std::to_string(Today) + ":60"));
  // One tick and one save show that the claim ran locally, and that the save is made per claim.
  EXPECT_EQ(session->ticks, 1);
  EXPECT_EQ(session->saves, 1);
  // Claimed once: the same chest again is refused and saves nothing.
  EXPECT_TRUE(runtime->ClaimDaily(Today, 60).Refused());
  EXPECT_EQ(session->saves, 1);
}

TEST_F(QuestRuntimeTest, FluxTubesStopAtTheCap) {
  const struct {
    int32_t balance;
    bool used;
    // The two balances lie on either side of the ceiling: 1990 plus 10 is exactly 2000, while 1991
    // would pass it. The refused case must also keep its tube and save nothing.
    int32_t after;
  } cases[] = {{1991, false, 1991}, {1990, true, 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    SetUp();
    Quests().Journal().FluxTubes = 1;
    session->flux = c.balance;
    EXPECT_EQ(runtime->UseFluxTube().Claimed(), c.used);
    EXPECT_EQ(session->flux, c.after);
    EXPECT_EQ(Quests().Journal().FluxTubes, c.used ? 0 : 1);
    EXPECT_EQ(session->saves, c.used ? 1 : 0);
  }
}

TEST_F(QuestRuntimeTest, LocalClaimsRefuseBadInputWithNothingChanged) {
  Hunts(8, Start + 100);
  Quests().Journal().FluxTubes = 0;
  // A general speed-up of 5 minutes is in stock, so the case without a job gets past the stock
  // check and is refused for lack of the job. The typed case fails earlier, because this stock
  // belongs to the general kind.
  Quests().Journal().Speedups[5] = 1;
  // The hunts complete growth goals at the next observation, which no refusal undoes.
  runtime->ObserveState();
  // The whole progress is compared after each case, so a change in a counter, a day or the stock
  // would show up, not just the value a case is about.
  const Core::QuestProgressSave before = Quests().Capture();
  const struct {
    const char* name;
    // Wrapped in a function so that each claim runs inside the loop, after the snapshot, and not
    // while the table is being built.
    std::function<QuestClaimResult()> claim;
  } cases[] = {
      {"unknown goal", [&] { return runtime->ClaimGrowth("growth:99:a"); }},
      {"day outside the journal", [&] { return runtime->ClaimDaily(Today - 40, std::nullopt); }},
      {"threshold without a chest", [&] { return runtime->ClaimDaily(Today, 30); }},
      {"pack not held", [&] { return runtime->OpenPack("daily:1:20", 1); }},
      {"no Flux tube", [&] { return runtime->UseFluxTube(); }},
      {"speed-up of no minutes", [&] { return runtime->UseSpeedup(0, "building:x", Economy::SpeedupKind::General); }},
      {"speed-up on no job", [&] { return runtime->UseSpeedup(5, "building:x", Economy::SpeedupKind::General); }},
      {"typed speed-up not held", [&] { return runtime->UseSpeedup(5, "building:x", Economy::SpeedupKind::Research); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.claim().Refused());
    EXPECT_EQ(Quests().Capture(), before);
  }
  EXPECT_EQ(session->saves, 0);
  EXPECT_EQ(session->velix, 0);

  // The hunts above left chests to claim and the day is valid, so the blocked save is what refuses
  // this claim.
  session->saveBlocked = true;
  EXPECT_TRUE(runtime->ClaimDaily(Today, std::nullopt).Refused());
  EXPECT_EQ(Quests().Capture(), before);
}

TEST_F(QuestRuntimeTest, ASpeedupIsSpentOnlyWhenTheJobTakesIt) {
  Quests().Journal().Speedups[10] = 1;
  bool accepts = false;
  int64_t applied = 0;
  Economy::ArenaSpeedupJob job;
  job.Id = "building:b1:2:100";
  job.Kind = Economy::SpeedupKind::Construction;
  // Captures both locals by reference, so the copy stored in the session follows later changes to
  // accepts and reports the seconds it was given.
  job.Apply = [&](int64_t seconds) {
    applied = seconds;
    return accepts;
  };
  session->jobs = {job};
  // The job is found and asked but declines, so the speed-up must still be there. A general
  // speed-up is used on a construction job to show that the kinds need not match.
  EXPECT_TRUE(runtime->UseSpeedup(10, job.Id, Economy::SpeedupKind::General).Refused());
  EXPECT_EQ(Quests().Journal().Speedups.at(10), 1);
  accepts = true;
  EXPECT_TRUE(runtime->UseSpeedup(10, job.Id, Economy::SpeedupKind::General).Claimed());
  // The job receives seconds: 10 minutes times 60.
  EXPECT_EQ(applied, 600);
  // The entry stays at 0.
  EXPECT_EQ(Quests().Journal().Speedups.at(10), 0);
  EXPECT_EQ(session->saves, 1);
}

TEST_F(QuestRuntimeTest, ServerClaimsSendTheirCommandAndSayTheyWereSent) {
  Hunts(8, Start + 100);
  // The tubes and the pack below must be held, because those claims check the journal before they
  // turn to the server.
  Quests().Journal().FluxTubes = 2;
  Quests().Journal().Packs["daily:1:20"] = Core::QuestResourcePack{10, 5, std::nullopt};
  session->server = true;
  // In the expected payloads %R stands for this revision and %D for the day number, since both are
  // known only when the test runs.
  const int64_t revision = Quests().CrateCatalog().Revision;
  const struct {
    const char* name;
    std::function<QuestClaimResult()> claim;
    const char* action;
    const char* payload;
  } cases[] = {
      {"one goal", [&] { return runtime->ClaimGrowth("growth:1:a"); }, "quest-growth",
       R"({"quest":"growth:1:a","crateRevision":%R})"},
      {"every goal", [&] { return runtime->ClaimGrowth(std::nullopt); }, "quest-growth",
       R"({"quest":null,"crateRevision":%R})"},
      {"one chest", [&] { return runtime->ClaimDaily(Today, 40); }, "quest-daily",
       R"({"day":%D,"threshold":40,"crateRevision":%R})"},
      {"every chest", [&] { return runtime->ClaimDaily(Today, std::nullopt); }, "quest-daily",
       R"({"day":%D,"threshold":null,"crateRevision":%R})"},
      {"a pack", [&] { return runtime->OpenPack("daily:1:20", 2); }, "quest-pack",
       R"({"pack":"daily:1:20","count":2})"},
      {"a Flux tube", [&] { return runtime->UseFluxTube(); }, "quest-flux", "{}"},
  };
  // Lets the hunts complete their growth goals before the snapshot, so that the comparison at the
  // end sees only what the claims did.
  runtime->ObserveState();
  const Core::QuestProgressSave before = Quests().Capture();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session->commands.clear();
    EXPECT_TRUE(c.claim().Sent());
    // Stops the test here if nothing was sent, before the first command is read.
    ASSERT_EQ(session->commands.size(), 1u);
    EXPECT_EQ(session->commands[0].action, c.action);
    std::string expected = c.payload;
    for (const auto& [mark, value] : {std::pair{std::string("%R"), std::to_string(revision)},
                                      std::pair{std::string("%D"), std::to_string(Today)}}) {
      // Replaces each mark until none is left. The inserted values are plain numbers and contain
      // no mark, so the loop ends.
      for (std::size_t at = expected.find(mark); at != std::string::npos; at = expected.find(mark))
        expected.replace(at, mark.size(), value);
    }
    // Compares the complete text, so the key names, their order and a null written out for "all"
    // are all part of what is checked.
    EXPECT_EQ(Engine::Json::WriteCompact(session->commands[0].payload), expected);
  }
  // The server's next view brings the outcome: nothing changes here, nothing is saved.
  EXPECT_EQ(Quests().Capture(), before);
  EXPECT_EQ(session->saves, 0);
  // No tick shows that the claims left for the server before any local simulation step.
  EXPECT_EQ(session->ticks, 0);

  // Without a client to take it, a server claim is refused rather than reported sent.
  session->clientPresent = false;
  EXPECT_TRUE(runtime->UseFluxTube().Refused());
  session->serverTakesSpeedup = false;
  // This speed-up is neither in stock nor aimed at a listed job. The refusal here and the sent
  // result below follow the server's answer alone.
  EXPECT_TRUE(runtime->UseSpeedup(5, "building:x", Economy::SpeedupKind::General).Refused());
  session->serverTakesSpeedup = true;
  EXPECT_TRUE(runtime->UseSpeedup(5, "building:x", Economy::SpeedupKind::General).Sent());
}

}  // namespace
}  // namespace QuarnHalvane::Quests
