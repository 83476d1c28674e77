// The quest runtime as the session wires it, on the fake clock: a construction, a hunt and a unit
// lane complete and count once; the day's chests are mailed once after midnight, also across a
// reload; claims go to the server as colony commands while it owns the economy; the server's
// quest progress replaces the local one only then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/save/fleet_save_data.h"
#include "core/save/game_save_data.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/routine.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/fleet_allocation_service.h"
#include "mail/mailbox_service.h"
#include "quests/quest_runtime.h"
#include "quests/quest_service.h"
#include "server/arena_remote_client.h"
#include "session/hunt_test_support.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/quests_wiring.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/fake_clock.h"
#include "testing/shipped_game_data.h"
#include "world_map/creature_rules.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {
namespace {

using Core::GameResetCalendar;

// 08:00 UTC.
constexpr int64_t Start = 1'800'000'000;
constexpr int32_t Hunter = 0;
const int64_t Today = GameResetCalendar::Day(Start);

class QuestRuntimeSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    ASSERT_NE(database, nullptr);
    colony = std::make_unique<Testing::SessionColony>(*database, Start);
  }

  SessionServices& S() { return colony->services; }
  Quests::QuestRuntime& Runtime() { return *QuestRuntimeOf(S()); }
  Quests::QuestService& Quests() { return *S().quests; }

  Economy::BuildingInstance& Place(const char* kind, int32_t level) {
    const BuildingDefinition* definition = database->GetBuilding(kind);
    EXPECT_NE(definition, nullptr) << kind;
    return colony->Buildings().Create(definition, colony->Buildings().NextFixedSlot(definition).value(), level,
                                      ConstructionState::Idle);
  }

  // A Command Centre at level 6, so that days count, and a shipyard on a reactor.
  void Arrange() {
    ASSERT_TRUE(colony->Buildings().Remove(colony->Buildings().CommandCenterInstance()));
    Place(database->CommandCenter()->id.c_str(), 6);
    Place("VoidReactor", 3);
    Place("SpaceShipyard", 1);
    for (const char* resource : {"Metal", "Ionex", "Water", "EnergyCrystal"})
      if (const ResourceDefinition* found = database->GetResource(resource)) colony->Inventory().Add(found, 50'000);
  }

  // The counter hull of the nearest creature, as much as one march carries, sent at it; its
  // arrival.
  int64_t SendHunt() {
    if (Testing::SendCounterHunt(S(), *database, Hunter).creature == nullptr) return 0;
    return S().fleet->Slots[Hunter].Travel->ArrivesAt;
  }

  int QuestMail() {
    int count = 0;
    for (const MailMessageSaveData& message : S().mail->Messages())
      if (message.QuestDay == Today) ++count;
    return count;
  }

  void TickTo(int64_t at) {
    colony->clock.SetNow(at);
    colony->Tick();
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  std::unique_ptr<Testing::SessionColony> colony;
};

TEST_F(QuestRuntimeSessionTest, ADaysWorkCountsOnceAndItsChestsAreMailedOnceAcrossAReload) {
  ASSERT_NE(QuestRuntimeOf(S()), nullptr);
  Arrange();
  Economy::BuildingInstance* mine = colony->Buildings().TryStartConstruction(database->GetBuilding("MetalMine"));
  ASSERT_NE(mine, nullptr);
  const int64_t built = mine->ConstructionCountdown().EndTimestamp();
  ASSERT_EQ(S().unitProduction->TryStartProduction("Unit_Raider", 1, 20), Economy::UnitProductionResult::Success);
  const int64_t arrival = SendHunt();
  ASSERT_GT(arrival, Start);

  // Second by second for the first minutes, then in steps, to well past the hunt's return.
  for (int64_t at = Start + 1; at <= Start + 300; ++at) TickTo(at);
  for (int64_t at = Start + 600; at < Start + 10 * 3600; at += 600) TickTo(at);
  ASSERT_LT(built, Start + 10 * 3600);
  const Economy::ProductionLane* lane = S().unitProduction->FindLane("SpaceShipyard:Raider:Production");
  ASSERT_NE(lane, nullptr);
  ASSERT_TRUE(lane->AwaitsCollection()) << lane->CompletesAt() << " stalled " << lane->EnergyStalled();
  const double raiderTonnage = database->GetUnit("Unit_Raider")->tonnage;
  EXPECT_EQ(Quests().Total("build-complete"), 1);
  EXPECT_EQ(Quests().Total("produced:Unit_Raider"), 20);
  EXPECT_DOUBLE_EQ(Quests().Total("combat-tonnage"), 20 * raiderTonnage);
  EXPECT_EQ(Quests().Total("hunt"), 1);
  EXPECT_EQ(Quests().Total("return"), 1);
  EXPECT_EQ(Quests().OnDay(Today, "login"), 1);
  EXPECT_GT(Quests().OnDay(Today, "build-seconds"), 0);
  const std::map<std::string, double> counted = Quests().Journal().Totals;
  TickTo(Start + 10 * 3600 + 5);
  EXPECT_EQ(Quests().Total("build-complete"), 1);
  EXPECT_EQ(Quests().Total("hunt"), 1);
  EXPECT_EQ(Quests().Total("produced:Unit_Raider"), 20);
  ASSERT_GE(Quests().DailyPoints(Today), 20);
  EXPECT_EQ(QuestMail(), 0);

  // Past midnight the day's chests are mailed once.
  const int64_t tomorrow = GameResetCalendar::Start(Today + 1);
  TickTo(tomorrow + 10);
  TickTo(tomorrow + 20);
  EXPECT_EQ(QuestMail(), 1);
  EXPECT_TRUE(Quests().Day(Today)->MailFiled);

  const GameSaveData save = colony->Save();
  colony = std::make_unique<Testing::SessionColony>(*database, tomorrow + 30, save);
  TickTo(tomorrow + 40);
  EXPECT_EQ(QuestMail(), 1);
  // The chests stay claimable through the mail.
  EXPECT_TRUE(Runtime().ClaimDaily(Today, 20).Claimed());
}

TEST_F(QuestRuntimeSessionTest, TheRuntimeIsBuiltInItsRowAndRefreshedInTheTickAndTheSave) {
  const auto& construction = SessionTables::Construction();
  ASSERT_FALSE(construction.empty());
  EXPECT_EQ(std::string(construction.back().name), "quest runtime and committee runtime");
  EXPECT_TRUE(construction.back().Built());
  for (const auto steps : {SessionTables::Tick(), SessionTables::Save()}) {
    const auto refresh = std::find_if(steps.begin(), steps.end(), [](const SessionTables::SettleStep& step) {
      return std::string(step.name) == "quest runtime refreshes";
    });
    ASSERT_NE(refresh, steps.end());
    EXPECT_TRUE(refresh->Built());
  }
}

// A new colony whose arena client is a fake that owns the colony economy.
struct ServerOwnedColony {
  explicit ServerOwnedColony(const GameDatabase& database) : clock(Start) {
    services.database = &database;
    services.clock = &clock.Clock();
    services.saveBlockedReason = &saveBlockedReason;
    services.arenaRemoteFactory = [this](ArenaConnection&) -> std::unique_ptr<Server::ArenaRemoteClient> {
      auto fake = std::make_unique<Testing::FakeArenaRemoteClient>();
      fake->connection.ColonyEconomy = true;
      server = fake.get();
      return fake;
    };
    SessionTables::Build(services, nullptr);
  }

  Testing::FakeClock clock;
  std::optional<std::string> saveBlockedReason;
  Testing::FakeArenaRemoteClient* server = nullptr;
  SessionServices services;
};

TEST_F(QuestRuntimeSessionTest, WhileTheServerOwnsTheEconomyClaimsAreSentAndItsProgressReplacesTheJournal) {
  ServerOwnedColony owned(*database);
  SessionServices& s = owned.services;
  ASSERT_NE(owned.server, nullptr);
  ASSERT_TRUE(s.ServerColonyEconomy());
  Quests::QuestRuntime& runtime = *QuestRuntimeOf(s);
  Quests::QuestService& quests = *s.quests;
  std::vector<Engine::Routine> started;
  QuestsWiring::RuntimeHooks hooks;
  hooks.startRoutine = [&started](Engine::Routine routine) { started.push_back(std::move(routine)); };
  QuestsWiring::BindRuntime(s, std::move(hooks));

  quests.Journal().FluxTubes = 1;
  EXPECT_TRUE(runtime.UseFluxTube().Sent());
  ASSERT_EQ(owned.server->colonyCommands.size(), 1u);
  EXPECT_EQ(owned.server->colonyCommands[0].action, "quest-flux");
  EXPECT_EQ(owned.server->colonyCommands[0].operation, "colony");
  EXPECT_FALSE(owned.server->colonyCommands[0].intentCheck);
  EXPECT_EQ(started.size(), 1u);
  // The outcome comes with the server's next view.
  EXPECT_EQ(quests.Journal().FluxTubes, 1);

  // The server's progress replaces the journal and the events; the committee record stays.
  QuestProgressSave remote;
  remote.Journal.Initialized = true;
  remote.Journal.StartedAt = Start - 100;
  remote.Journal.Horizon = Start;
  remote.Journal.Receipts.push_back("hunt:server-1");
  remote.Events["server-event"] = QuestEvent{Today, "ExplorationSucceeded"};
  const QuestCommitteeSave committee = quests.Capture().Committee;
  QuestsWiring::ApplyServerColonyQuests(s, remote);
  EXPECT_EQ(quests.Journal(), remote.Journal);
  EXPECT_EQ(quests.Capture().Events, remote.Events);
  EXPECT_EQ(quests.Capture().Committee, committee);
  // Its receipts refuse the facts it counted.
  EXPECT_FALSE(quests.Record("server-1", "hunt", Start + 5, 1));

  // No upkeep while the server owns the economy: no new days, no reward mail.
  owned.clock.SetNow(Start + 3 * GameResetCalendar::DaySeconds);
  SessionTables::RunTick(s, owned.clock.Clock().Now());
  EXPECT_EQ(quests.Journal(), remote.Journal);
  EXPECT_TRUE(s.mail->Messages().empty());

  // Without the server owning the economy a view's progress changes nothing.
  owned.server->connection.ColonyEconomy = false;
  QuestProgressSave other = remote;
  other.Journal.FluxTubes = 9;
  QuestsWiring::ApplyServerColonyQuests(s, other);
  EXPECT_EQ(quests.Journal().FluxTubes, remote.Journal.FluxTubes);
}

}  // namespace
}  // namespace QuarnHalvane::Session
