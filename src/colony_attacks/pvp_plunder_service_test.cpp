#include "colony_attacks/pvp_plunder_service.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "colony_attacks/in_memory_colony_combat_source.h"
#include "core/save/fleet_save_data.h"
#include "core/save/plunder_ledger_save_data.h"
#include "economy/production/production_buffer.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "testing/colony_attack_game_data.h"
#include "testing/defending_colony.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

using Combat::CombatOutcome;

constexpr int64_t Noon = 1'800'000'000 / 86'400 * 86'400 + 43'200;
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

Core::FleetSlotSaveData HaulerSlot(int32_t haulers) {
  Core::FleetSlotSaveData slot;
  Core::FleetUnitEntry entry;
  entry.UnitId = "Unit_Hauler";
  entry.HealthyCount = haulers;
  slot.Entries = {entry};
  return slot;
}

class PvpPlunderServiceTest : public ::testing::Test {
 protected:
  PvpPlunderServiceTest() {
    // The quarter march protects 50 Metal and 16.67 Ionex; the rest lies open.
    defender.Build("CommandCenter", 1);
    // A full stock leaves the buffered Metal in the buffer.
    defender.Stock("Metal", defender.Colony().Resources()->GetCapacity(data.Metal()));
    defender.Stock("Ionex", 300);
    defender.Buffer("Metal", 400);
    metalHeld = defender.Held("Metal");
  }

  PlunderResult Resolve(CombatOutcome outcome, Core::FleetSlotSaveData& slot, int64_t at) {
    return service.Resolve(outcome, "player:local", &defender.Colony(), &slot, at);
  }

  Testing::ColonyAttackGameData data;
  Testing::FakeClock clock{Noon};
  Testing::DefendingColony defender{"player:b", 7, &data.Database(), &clock.Clock()};
  double metalHeld = 0;
  Core::PlunderLedgerSaveData ledger;
  PvpPlunderService service{&data.Database(), [this] { return &ledger; }};
};

TEST_F(PvpPlunderServiceTest, AVictoryMovesTheLootIntoTheHoldAndTheDaysRepeatsShrinkIt) {
  ASSERT_DOUBLE_EQ(defender.Colony().ProductionBuffer()->Get(data.Metal()), 400);
  Core::FleetSlotSaveData slot = HaulerSlot(100);  // a hold of 2,000
  const double metalBefore = defender.Held("Metal");

  const PlunderResult first = Resolve(CombatOutcome::Victory, slot, Noon);
  // A quarter of the march cost: 50 Metal and 16.67 Ionex, of which 16 whole and one more.
  EXPECT_EQ(first.ZeroReason, PlunderZeroReason::None);
  EXPECT_EQ(first.ActualLoot.at("Metal"), 50);
  EXPECT_EQ(first.ActualLoot.at("Ionex"), 16);
  EXPECT_EQ(first.LedgerCountBefore, 0);
  EXPECT_EQ(first.LedgerCountAfter, 1);
  ASSERT_TRUE(slot.Cargo.has_value());
  EXPECT_EQ(slot.Cargo->Metal, 50);
  EXPECT_EQ(slot.Cargo->Ionex, 16);
  EXPECT_DOUBLE_EQ(defender.Held("Metal"), metalBefore - 50);
  EXPECT_DOUBLE_EQ(defender.Held("Ionex"), 300 - 16);
  EXPECT_EQ(ledger.CountFor("player:local", "player:b", Core::PlunderLedgerSaveData::DayKeyOf(Noon)), 1);
  EXPECT_EQ(service.Last().TotalActualLoot(), 66);

  const PlunderResult second = Resolve(CombatOutcome::VictoryByRetreat, slot, Noon + 600);
  EXPECT_DOUBLE_EQ(second.RepeatShare, 0.5);
  EXPECT_EQ(second.ActualLoot.at("Metal"), 25);
  EXPECT_EQ(slot.Cargo->Metal, 75);

  const PlunderResult third = Resolve(CombatOutcome::Victory, slot, Noon + 1200);
  EXPECT_EQ(third.ZeroReason, PlunderZeroReason::RepeatExhausted);
  EXPECT_EQ(third.LedgerCountAfter, 2);
  EXPECT_EQ(slot.Cargo->Metal, 75);

  // After midnight the share is whole again, and the ledger holds only the new day.
  const PlunderResult nextDay = Resolve(CombatOutcome::Victory, slot, Noon + 43'200);
  EXPECT_DOUBLE_EQ(nextDay.RepeatShare, 1);
  EXPECT_EQ(nextDay.ActualLoot.at("Metal"), 50);
  EXPECT_EQ(ledger.Entries.size(), 1u);

  // A lost battle takes nothing and counts nothing.
  const PlunderResult defeat = Resolve(CombatOutcome::Defeat, slot, Noon + 43'300);
  EXPECT_EQ(defeat.ZeroReason, PlunderZeroReason::OutcomeNotEligible);
  EXPECT_EQ(ledger.CountFor("player:local", "player:b", Core::PlunderLedgerSaveData::DayKeyOf(Noon + 43'200)), 1);
}

// The day's first plunder takes 50 Metal. A full stock one unit short of that, its overflow held
// in the production buffer, pays from both; a stock that holds the loot pays alone.
TEST_F(PvpPlunderServiceTest, AStockShortOfTheLootIsMadeUpFromTheBuffer) {
  struct Case {
    const char* name;
    double storageBonus;  // over the base 100,000, the whole divided by 2,048
    double stock;
  };
  const Case cases[] = {{"a stock of 49", 352, 49}, {"a stock of 50", 2'400, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::DefendingColony colony{"player:b", 7, &data.Database(), &clock.Clock()};
    colony.Build("CommandCenter", 1);
    const Core::ResourceAmount bonus[] = {{data.Metal(), c.storageBonus}};
    colony.Colony().Resources()->RecalculateCapacity(bonus, 1.0f / 2'048);
    ASSERT_DOUBLE_EQ(colony.Colony().Resources()->GetCapacity(data.Metal()), c.stock);
    colony.Stock("Metal", c.stock);
    colony.Buffer("Metal", 400);
    ASSERT_DOUBLE_EQ(colony.Colony().Resources()->Get(data.Metal()), c.stock);
    ASSERT_DOUBLE_EQ(colony.Colony().ProductionBuffer()->Get(data.Metal()), 400);

    Core::FleetSlotSaveData slot = HaulerSlot(100);
    const PlunderResult result = service.Resolve(CombatOutcome::Victory, "player:local", &colony.Colony(), &slot, Noon);
    EXPECT_EQ(result.ZeroReason, PlunderZeroReason::None);
    EXPECT_EQ(result.ActualLoot.at("Metal"), 50);
    ASSERT_TRUE(slot.Cargo.has_value());
    EXPECT_EQ(slot.Cargo->Metal, 50);
    EXPECT_DOUBLE_EQ(colony.Held("Metal"), c.stock + 400 - 50);
    ledger.Entries.clear();
  }
}

TEST_F(PvpPlunderServiceTest, AFallenStockRefusesTheCommitAndNothingIsTakenOrLedgered) {
  Core::FleetSlotSaveData slot = HaulerSlot(100);
  PlunderResult quote;
  quote.ActualLoot["Metal"] = 1'000'000'000;
  EXPECT_FALSE(service.Commit(&defender.Colony(), &slot, quote));
  EXPECT_FALSE(slot.Cargo.has_value());
  EXPECT_DOUBLE_EQ(defender.Held("Metal"), metalHeld);

  // A resource the game data lacks refuses the whole list.
  Testing::BuildingTestData metalAndWater;
  Testing::FakeClock clock2{Noon};
  Testing::DefendingColony poor("player:c", 9, &metalAndWater.Database(), &clock2.Clock());
  poor.Stock("Metal", 1000);
  PvpPlunderService poorService(&metalAndWater.Database(), [this] { return &ledger; });
  PlunderResult mixed;
  mixed.ActualLoot["Metal"] = 10;
  mixed.ActualLoot["Ionex"] = 5;
  EXPECT_FALSE(poorService.Commit(&poor.Colony(), &slot, mixed));
  EXPECT_DOUBLE_EQ(poor.Held("Metal"), 1000);

  // Nothing to take refuses, and so does a missing defender or slot.
  PlunderResult nothing;
  EXPECT_FALSE(service.Commit(&defender.Colony(), &slot, nothing));
  EXPECT_FALSE(service.Commit(nullptr, &slot, quote));
  EXPECT_FALSE(service.Commit(&defender.Colony(), nullptr, quote));
  EXPECT_TRUE(ledger.Entries.empty());
}

TEST_F(PvpPlunderServiceTest, TheHoldTakesLootOnlyUpToIts32BitBound) {
  Core::FleetSlotSaveData slot = HaulerSlot(100);
  slot.Cargo = Core::FleetCargo{Max32 - 3, 0, 0, Max32};
  PlunderResult quote;
  quote.ActualLoot["Metal"] = 10;
  quote.ActualLoot["Ionex"] = 4;
  // A negative line, which no quote makes, takes and gives nothing.
  quote.ActualLoot["Water"] = -7;
  ASSERT_TRUE(service.Commit(&defender.Colony(), &slot, quote));
  EXPECT_EQ(slot.Cargo->Water, Max32);
  EXPECT_EQ(quote.ActualLoot.at("Water"), 0);
  EXPECT_EQ(slot.Cargo->Metal, Max32);
  EXPECT_EQ(slot.Cargo->Ionex, 4);
  // What the hold could not take stays with the defender, and the result says so.
  EXPECT_EQ(quote.ActualLoot.at("Metal"), 3);
  EXPECT_EQ(quote.ActualLoot.at("Ionex"), 4);
  EXPECT_DOUBLE_EQ(defender.Held("Metal"), metalHeld - 3);
  EXPECT_DOUBLE_EQ(defender.Held("Ionex"), 300 - 4);

  // A full hold takes nothing, so the commit is refused.
  PlunderResult more;
  more.ActualLoot["Metal"] = 10;
  EXPECT_FALSE(service.Commit(&defender.Colony(), &slot, more));
  EXPECT_DOUBLE_EQ(defender.Held("Metal"), metalHeld - 3);

  // Resolved against a full hold, the plunder is refused and not ledgered.
  slot.Cargo = Core::FleetCargo{Max32, Max32, Max32, Max32};
  const PlunderResult refused = Resolve(CombatOutcome::Victory, slot, Noon);
  EXPECT_EQ(refused.ZeroReason, PlunderZeroReason::CommitRefused);
  EXPECT_EQ(refused.TotalActualLoot(), 0);
  EXPECT_EQ(refused.LedgerCountAfter, 0);
  EXPECT_TRUE(ledger.Entries.empty());
}

TEST_F(PvpPlunderServiceTest, MissingPartsAreNeitherEligibleNorThrown) {
  Core::FleetSlotSaveData slot = HaulerSlot(1);
  for (const PlunderResult& result :
       {service.Resolve(CombatOutcome::Victory, "player:local", nullptr, &slot, Noon),
        service.Resolve(CombatOutcome::Victory, "player:local", &defender.Colony(), nullptr, Noon)}) {
    EXPECT_EQ(result.ZeroReason, PlunderZeroReason::OutcomeNotEligible);
    EXPECT_FALSE(result.EligibleOutcome);
  }
  // Without a ledger every plunder is the day's first.
  PvpPlunderService unledgered(&data.Database(), [] { return nullptr; });
  Core::FleetSlotSaveData big = HaulerSlot(100);
  EXPECT_EQ(unledgered.Resolve(CombatOutcome::Victory, "player:local", &defender.Colony(), &big, Noon).LedgerCountAfter,
            1);
  EXPECT_DOUBLE_EQ(
      unledgered.Resolve(CombatOutcome::Victory, "player:local", &defender.Colony(), &big, Noon).RepeatShare, 1);

  EXPECT_THROW(PvpPlunderService(nullptr, [this] { return &ledger; }), Engine::ArgumentNullError);
  EXPECT_THROW(PvpPlunderService(&data.Database(), {}), Engine::ArgumentNullError);
}

}  // namespace
}  // namespace QuarnHalvane::ColonyAttacks
