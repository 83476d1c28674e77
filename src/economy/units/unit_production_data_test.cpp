// The shipped units against the lanes' rules: whatever has a producer can be priced and reached.
#include <gtest/gtest.h>

#include <string>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/unit_definition.h"
#include "economy/units/unit_producer.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Economy {
namespace {

TEST(UnitProductionDataTest, EveryProducedTierHasACostAndAReachableProducerLevel) {
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  // Counts the units that pass the producer filter; without the final check on it, a database with
  // no such units would let the loop pass while testing nothing.
  int32_t produced = 0;
  for (const Core::UnitDefinition* unit : database->Units()) {
    if (unit == nullptr) continue;
    const auto producerId = UnitProducer::For(unit->unitFamily, unit->shipClass);
    if (!producerId) continue;
    ++produced;
    SCOPED_TRACE(unit->id);
    const Core::BuildingDefinition* producer = database->GetBuilding(*producerId);
    ASSERT_NE(producer, nullptr) << "no building " << *producerId;
    // Fatal, since a unit with no tiers would skip the inner loop and pass unchecked.
    ASSERT_GT(unit->TierCount(), 0);
    for (int32_t tier = 1; tier <= unit->TierCount(); ++tier) {
      // Tiers are one-based, and the loop stops at TierCount.
      const Core::UnitTierData& data = *unit->GetTier(tier);
      EXPECT_TRUE(data.HasCanonicalCost()) << "tier " << tier;
      for (const Core::ResourceAmount& entry : data.cost) EXPECT_TRUE(entry.IsValid()) << "tier " << tier;
      // Compares the required level with the number of levels the building defines: a requirement
      // of 6 fails for a building with 5.
      EXPECT_LE(data.RequiredProducerLevel(), static_cast<int32_t>(producer->levels.size())) << "tier " << tier;
    }
  }
  EXPECT_GT(produced, 0);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
