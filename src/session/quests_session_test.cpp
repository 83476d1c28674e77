// The session's quest journal: restored from the save and written back into it, and its packs
// serving as the quest crates that cover a command, put back when the command fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/items/resource_crates.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "quests/quest_runtime.h"
#include "quests/quest_service.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/quests_wiring.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

constexpr int64_t Start = 1'800'000'000;

QuestResourcePack PackOf(int64_t metal) {
  QuestResourcePack pack;
  pack.Metal = metal;
  pack.Crate = CrateSnapshot179{"SND-007", 2, 12, "Tedarik", "Supply", "crate", {{"Metal", metal}}};
  return pack;
}

TEST(QuestsSessionTest, QuestPacksCoverACommandAndComeBackWhenItFails) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  Testing::SessionColony colony(*database, Start);
  ASSERT_NE(colony.services.quests, nullptr);
  auto& packs = colony.services.quests->Journal().Packs;
  packs["q1"] = PackOf(100);
  packs["q2"] = PackOf(100);
  const ResourceDefinition* metal = database->GetResource("Metal");
  Economy::ResourceInventory& inventory = colony.Inventory();
  const std::vector<ResourceAmount> cost = {{metal, inventory.Get(metal) + 50}};

  Economy::ResourceCrates crates = colony.services.Crates();
  const Economy::ResourceCratePlan plan = crates.Quote(cost);
  ASSERT_TRUE(plan.Ready()) << plan.Error.value_or("");
  const auto packsBefore = packs;
  EXPECT_FALSE(crates.Execute(plan, cost, [] { return false; }));
  EXPECT_EQ(packs, packsBefore);

  Economy::ResourceCrates fresh = colony.services.Crates();
  EXPECT_TRUE(fresh.Execute(fresh.Quote(cost), cost, [] { return true; }));
  EXPECT_EQ(packs.size(), 1u);
  // The opened pack is gone for good: the next save holds only the other.
  const GameSaveData saved = colony.Save();
  ASSERT_TRUE(saved.Quests.has_value());
  EXPECT_EQ(saved.Quests->Journal.Packs.size(), 1u);
}

TEST(QuestsSessionTest, TheJournalRoundTripsThroughTheSave) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  GameSaveData saved;
  {
    Testing::SessionColony colony(*database, Start);
    Quests::QuestService& quests = *colony.services.quests;
    // The session's quest runtime initialised the journal at the colony's level and start.
    ASSERT_TRUE(quests.Journal().Initialized);
    ASSERT_TRUE(quests.Record("1", "hunt", Start + 5, 2));
    quests.Journal().Speedups[5] = 3;
    quests.Journal().TypedSpeedups["Research"][15] = 1;
    // The restored session's quest runtime observes the colony at once (the hunts complete a
    // growth goal); this one does so before saving, so that the journals compare.
    QuestRuntimeOf(colony.services)->ObserveState();
    saved = colony.Save();
  }
  Testing::SessionColony restored(*database, Start + 60, saved);
  Quests::QuestService& quests = *restored.services.quests;
  EXPECT_EQ(quests.Capture(), *saved.Quests);
  EXPECT_EQ(quests.Total("hunt"), 2);
  // The restored receipts still refuse the fact counted before the save.
  EXPECT_FALSE(quests.Record("1", "hunt", Start + 70, 2));
}

}  // namespace
}  // namespace QuarnHalvane::Session
