#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/modifiers/production_modifier.h"
#include "core/save/game_save_data.h"
#include "core/time_provider.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/might_calculator.h"
#include "economy/population/population_allocation.h"
#include "economy/population/population_service.h"
#include "economy/production/production_system.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "session/session_vocabulary.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

// Population, its role split, flux, the wallet and might as the session holds and saves them.
namespace QuarnHalvane::Session {
namespace {

using Engine::Json::Value;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Value ParseText(const std::string& text) {
  auto parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << parsed.error.Message;
  return parsed.Value;
}

std::string Compact(const Value* value) { return value ? Engine::Json::WriteCompact(*value) : "<none>"; }

class SessionPopulationTest : public ::testing::Test {
 protected:
  SessionPopulationTest() {
    Engine::Log::SetEchoToStderr(false);
    database = Testing::ShippedDatabase();
  }
  ~SessionPopulationTest() override { GameSession::PendingCloudProfile().reset(); }

  GameSession* NewSession() { return GameSession::Create(database, true, "debug"); }
  static FakeTimeProvider& Fake(GameSession* session) {
    return *dynamic_cast<FakeTimeProvider*>(session->TimeProvider());
  }
  std::filesystem::path SaveFile() const { return dataFolder.Path() / GameSession::SavesFolder / "debug.json"; }
  int32_t AllocationEntries(GameSession* session) const {
    int32_t count = 0;
    for (const ProductionModifier& modifier : session->ProductionSystem()->Modifiers())
      count += modifier.SourceId() == Economy::PopulationAllocation::Source ? 1 : 0;
    return count;
  }

  std::shared_ptr<const GameDatabase> database;
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Engine::LogCapture log;
};

// The top bar's population caption reads the current population and the capacity from the
// population service: a new colony's Command Centre houses 100 and the people grow by the tick.
TEST_F(SessionPopulationTest, ThePopulationCaptionReadsTheService) {
  GameSession* session = NewSession();
  Economy::PopulationService* population = session->PopulationService();
  ASSERT_NE(population, nullptr);
  EXPECT_EQ(population->Capacity(), database->CommandCenter()->GetLevel(1)->populationCapacity);
  EXPECT_EQ(population->CurrentPopulation(), 0.0);
  Fake(session).Advance(720);
  session->SimulationTick();
  const double growthPerHour = database->CommandCenter()->GetLevel(1)->populationGrowthPerHour;
  EXPECT_NEAR(population->CurrentPopulation(), 720.0 / 3600 * growthPerHour, 1e-9);
  // The record the save writes follows the service.
  const GameSaveData data = session->BuildSaveData();
  EXPECT_EQ(data.Population.Population, population->CurrentPopulation());
  EXPECT_EQ(data.Population.Capacity, population->Capacity());
  EXPECT_EQ(session->Population()->Population, population->CurrentPopulation());
  EXPECT_EQ(session->Might()->BuildingMight(), database->CommandCenter()->GetLevel(1)->mightValue);
}

// The top bar's balance of "diamond" is the wallet's: a new colony holds 100 Velix, and what
// is granted shows at once and is what the save writes.
TEST_F(SessionPopulationTest, TheDiamondBalanceReadsTheWallet) {
  GameSession* session = NewSession();
  Economy::DiamondWallet* wallet = session->Diamond();
  ASSERT_NE(wallet, nullptr);
  EXPECT_EQ(wallet->Balance(), 100);
  wallet->Grant(250);
  EXPECT_EQ(wallet->Balance(), 350);
  const GameSaveData data = session->BuildSaveData();
  ASSERT_TRUE(data.Diamond.has_value());
  EXPECT_EQ(data.Diamond->Balance, 350);
  // A new colony's flux, and a saved record that does not follow the live one.
  ASSERT_TRUE(data.Flux.has_value());
  EXPECT_EQ(data.Flux->Current, 500);
  ASSERT_TRUE(session->Flux()->TrySpend(10));
  EXPECT_EQ(data.Flux->Current, 500);
  EXPECT_EQ(session->BuildSaveData().Flux->Current, 490);
}

// People, the split in force, flux and Velix are neither lost nor created by a save and a
// reload: the second session writes the same sections the first one held.
TEST_F(SessionPopulationTest, ASaveAndReloadChangesNothing) {
  GameSession* first = NewSession();
  first->SaveNow();
  const int64_t now = first->Clock()->Now();
  Value document = ParseText(ReadText(SaveFile()));
  auto& root = document.AsObject();
  // The Command Centre at level 12, which opens the split with a pool of 0.02.
  for (Value& row : root.FindIgnoreCase("Buildings")->AsArray())
    if (row.AsObject().Find("DefinitionId")->AsString() == database->CommandCenter()->id)
      row.AsObject().Set("Level", Value(12));
  root.Set("Population",
           ParseText(R"({"Population":321.25,"Capacity":740.0,"LastSettledTimestamp":)" + std::to_string(now) +
                     R"(,"RoleAllocation":{"Active":{"Workers":50,"Engineers":50,"Scientists":0,)"
                     R"("Nurses":0,"Military":0},"Draft":{"Workers":40,"Engineers":0,"Scientists":60,)"
                     R"("Nurses":0,"Military":0},"Confirmed":true,"ReadyAt":)" +
                     std::to_string(now + 900) + R"(},"Workers":100,"Engineers":50,"Scientists":0,"Military":7})"));
  root.Set("Flux", ParseText(R"({"Current":321,"LastRegenAt":)" + std::to_string(now - 100) +
                             R"(,"PaidPacketsToday":1,"PaidPacketDayKey":)" +
                             std::to_string(GameResetCalendar::Day(now)) + "}"));
  root.Set("Diamond", ParseText(R"({"Balance":4321})"));
  std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << Engine::Json::WriteIndented(document);

  GameSession* second = NewSession();
  ASSERT_TRUE(second->IsReady());
  EXPECT_EQ(second->Buildings()->CommandCenterLevel(), 12);
  EXPECT_DOUBLE_EQ(second->PopulationService()->CurrentPopulation(), 321.25);
  EXPECT_EQ(second->PopulationService()->Military(), 7);
  EXPECT_TRUE(second->PopulationAllocation()->Confirmed());
  EXPECT_EQ(second->PopulationAllocation()->Draft().Scientists, 60);
  EXPECT_EQ(AllocationEntries(second), 2);
  EXPECT_EQ(second->Flux()->Balance(), 321);
  EXPECT_EQ(second->Flux()->PacketsToday(), 1);
  EXPECT_EQ(second->Diamond()->Balance(), 4321);

  second->SaveNow();
  const Value saved = ParseText(ReadText(SaveFile()));
  for (const char* section : {"Flux", "Diamond"})
    EXPECT_EQ(Compact(saved.AsObject().Find(section)), Compact(document.AsObject().Find(section))) << section;
  const auto& before = document.AsObject().Find("Population")->AsObject();
  const auto& after = saved.AsObject().Find("Population")->AsObject();
  for (const char* member :
       {"Population", "LastSettledTimestamp", "RoleAllocation", "Workers", "Engineers", "Scientists", "Military"})
    EXPECT_EQ(Compact(after.Find(member)), Compact(before.Find(member))) << member;
  EXPECT_EQ(Compact(after.Find("Capacity")), "740.0");
  // The published shares are saved once and not doubled by the reload.
  int32_t savedEntries = 0;
  for (const Value& modifier : saved.AsObject().Find("Modifiers")->AsArray())
    savedEntries += modifier.AsObject().Find("SourceId")->AsString() == Economy::PopulationAllocation::Source;
  EXPECT_EQ(savedEntries, 2);
}

}  // namespace
}  // namespace QuarnHalvane::Session
