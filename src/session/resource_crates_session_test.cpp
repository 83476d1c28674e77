// Crates covering a command on the session's own colony, over the shipped game data: a colony
// short of Metal for an upgrade quotes it, plans quest packs, and opens them around the upgrade;
// when the upgrade is refused after all, the packs and the stock stay as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/items/resource_crates.h"
#include "economy/items/resource_spending.h"
#include "economy/production/resource_inventory.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "testing/crate_owners_seam.h"
#include "testing/fake_crate_owner.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

constexpr int64_t Start = 1'800'000'000;

TEST(ResourceCratesSessionTest, UpgradeShortOfMetalOpensPlannedQuestPacks) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  Testing::SessionColony colony(*database, Start);
  Economy::BuildingManager& buildings = colony.Buildings();
  Economy::ResourceInventory& inventory = colony.Inventory();
  const ResourceDefinition* metal = database->GetResource("Metal");
  ASSERT_NE(metal, nullptr);

  // A Command Centre that allows the mine's next level.
  ASSERT_TRUE(buildings.Remove(buildings.CommandCenterInstance()));
  const BuildingDefinition* centre = database->CommandCenter();
  buildings.Create(centre, buildings.NextFixedSlot(centre).value(), 3, ConstructionState::Idle);
  const BuildingDefinition* mineKind = database->GetBuilding("MetalMine");
  ASSERT_NE(mineKind, nullptr);
  Economy::BuildingInstance& mine =
      buildings.Create(mineKind, buildings.NextFixedSlot(mineKind).value(), 1, ConstructionState::Idle);
  Engine::Json::Object payloadObject;
  payloadObject.Set("building", mine.UniqueId());
  const Engine::Json::Value payload(std::move(payloadObject));

  // The opening route would pay this level itself; the player is past it.
  colony.Prologue().Finish(Start);
  const std::optional<Economy::ResourceSpending::CostList> cost = colony.services.Spending().Cost("upgrade", payload);
  ASSERT_TRUE(cost.has_value());
  double metalCost = 0;
  for (const ResourceAmount& entry : *cost) metalCost += entry.resource == metal ? entry.amount : 0;
  ASSERT_GT(metalCost, 20);
  // Short of Metal by all but 10; the rest of the cost is at hand.
  inventory.TrySpend(std::vector<ResourceAmount>{{metal, inventory.Get(metal)}});
  inventory.Add(metal, 10);
  for (const ResourceAmount& entry : *cost) {
    if (entry.resource != metal) inventory.Add(entry.resource, entry.amount);
  }

  // Crates of a third of the need each: three cover it, the fourth stays.
  const int64_t third = static_cast<int64_t>(metalCost) / 3 + 1;
  Testing::FakeCrateOwner quest(true);
  for (const char* id : {"q1", "q2", "q3", "q4"}) quest.Put(id, {1, {{"Metal", third}}});
  colony.services.questCrates = &quest;

  Economy::ResourceCrates crates = colony.services.Crates();
  const Economy::ResourceCratePlan plan = crates.Quote(*cost);
  ASSERT_TRUE(plan.Ready()) << plan.Error.value_or("");
  ASSERT_EQ(plan.Uses.size(), 3u);

  // A job elsewhere holds the only builder: the upgrade is refused and nothing changes.
  const BuildingDefinition* waterKind = database->GetBuilding("WaterFacility");
  ASSERT_NE(waterKind, nullptr);
  Economy::BuildingInstance& blocker =
      buildings.Create(waterKind, buildings.NextFixedSlot(waterKind).value(), 1, ConstructionState::Upgrading);
  ASSERT_FALSE(buildings.HasFreeBuilder());
  const auto stockBefore = inventory.ToSnapshot().Amounts;
  const auto packsBefore = quest.Packs();
  Economy::ResourceSpending spending = colony.services.Spending();
  EXPECT_FALSE(crates.Execute(plan, *cost, [&] { return spending.ExecuteLocal("upgrade", payload); }));
  EXPECT_EQ(inventory.ToSnapshot().Amounts, stockBefore);
  EXPECT_EQ(quest.Packs(), packsBefore);
  EXPECT_FALSE(mine.IsBusy());

  ASSERT_TRUE(buildings.Remove(&blocker));
  Economy::ResourceCrates fresh = colony.services.Crates();
  const std::optional<Economy::ResourceSpending::CostList> again = spending.Cost("upgrade", payload);
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(fresh.Execute(plan, *again, [&] { return spending.ExecuteLocal("upgrade", payload); }));
  EXPECT_TRUE(mine.IsBusy());
  EXPECT_EQ(quest.Packs().size(), 1u);
  EXPECT_TRUE(quest.Packs().contains("q4"));
  EXPECT_DOUBLE_EQ(inventory.Get(metal), 10 + 3.0 * static_cast<double>(third) - metalCost);
}

TEST(ResourceCratesSessionTest, CratesSettleProductionToNowBeforeOpening) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  Testing::SessionColony colony(*database, Start);
  const ResourceDefinition* metal = database->GetResource("Metal");
  colony.Tick();
  Testing::FakeCrateOwner quest(true);
  quest.Put("q1", {1, {{"Metal", 100}}});
  colony.services.questCrates = &quest;

  colony.clock.Advance(600);
  Economy::ResourceCrates crates = colony.services.Crates();
  const std::vector<ResourceAmount> cost = {{metal, colony.Inventory().Get(metal) + 50}};
  const Economy::ResourceCratePlan plan = crates.Quote(cost);
  ASSERT_TRUE(plan.Ready()) << plan.Error.value_or("");
  // Settled before the stock is set aside, so a rollback cannot take credited production back.
  EXPECT_FALSE(crates.Execute(plan, cost, [] { return false; }));
  EXPECT_EQ(colony.Production().LastProductionTimestamp(), Start + 600);
  EXPECT_TRUE(quest.Packs().contains("q1"));
}

TEST(ResourceCratesSessionTest, GameSessionGivesNoCratesUntilTheyHaveOwners) {
  Engine::Log::SetEchoToStderr(false);
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  GameSession* session = GameSession::Create(Testing::ShippedDatabase(), true, "crates");
  ASSERT_TRUE(session->IsReady());
  const ResourceDefinition* metal = session->Database()->GetResource("Metal");
  const std::vector<ResourceAmount> cost = {{metal, session->Inventory()->Get(metal) + 1'000}};
  EXPECT_TRUE(session->Crates().Stocks().empty());
  EXPECT_EQ(session->Crates().Quote(cost).Error, std::string(Economy::ResourceCrates::NotCoveredText));

  Testing::FakeCrateOwner event;
  event.Put("e1", {2, {{"Metal", 600}}});
  Testing::CrateOwnersSeam::Set(*session, nullptr, &event, nullptr);
  const Economy::ResourceCratePlan plan = session->Crates().Quote(cost);
  ASSERT_TRUE(plan.Ready());
  EXPECT_EQ(plan.Uses[0].Count, 2);
  Testing::CrateOwnersSeam::Set(*session, nullptr, nullptr, nullptr);

  Engine::Json::Object payload;
  payload.Set("resource", "Water");
  const auto donation = session->Spending().Cost("alliance:donate", Engine::Json::Value(std::move(payload)));
  ASSERT_TRUE(donation.has_value());
  ASSERT_EQ(donation->size(), 1u);
  EXPECT_EQ(donation->front().amount, 1'000);
}

}  // namespace
}  // namespace QuarnHalvane::Session
