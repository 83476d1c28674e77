/*
 * Checks the commitment rules against fixed numbers: batch fill, unit jobs, defence repair,
 * research and arsenal crafts. Unit jobs run from a table of cases, while the other tests call the
 * static methods directly, at the ends of their ranges and beyond. The tests share no state.
 */
#include "economy/energy/energy_commitment_tables.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::Economy {
namespace {

using Tables = EnergyCommitmentTables;
using Combat::ShipClass;
using Core::ProductionLaneKind;
using Core::UnitFamily;

TEST(EnergyCommitmentTablesTest, UnitJobs) {
  struct Case {
    UnitFamily family;
    ShipClass shipClass;
    ProductionLaneKind kind;
    int32_t tier, count, capacity;
    double expected;
  };
  // The three numbers before the expected value are tier, count and capacity. 900 of 100 at tier
  // 10 is clamped to a fill of 1, so the table's 70000 comes back whole.
  const Case cases[] = {
      // The three worked examples.
      {UnitFamily::Ship, ShipClass::Raider, ProductionLaneKind::Production, 3, 120, 400, 60},
      {UnitFamily::Ship, ShipClass::Raider, ProductionLaneKind::Repair, 3, 120, 400, 18},
      {UnitFamily::Robot, ShipClass::Any, ProductionLaneKind::Production, 2, 500, 1000, 20},
      // Civilian ships count at half; a full batch and more fill 1, none fills 0.1.
      {UnitFamily::Ship, ShipClass::Civilian, ProductionLaneKind::Production, 1, 50, 50, 20},
      {UnitFamily::Ship, ShipClass::Warship, ProductionLaneKind::Production, 10, 900, 100, 70000},
      {UnitFamily::Ship, ShipClass::Guardian, ProductionLaneKind::Production, 4, 0, 100, 45},
      {UnitFamily::Ship, ShipClass::Guardian, ProductionLaneKind::Production, 4, 5, 0, 45},
      // Half away from zero: 0.5 × 40 × 0.1 × 0.3 = 0.6 → 1; 1 × 80 × 5/32 = 12.5 → 13.
      {UnitFamily::Robot, ShipClass::Any, ProductionLaneKind::Repair, 1, 1, 1000, 1},
      {UnitFamily::Ship, ShipClass::Raider, ProductionLaneKind::Production, 1, 125, 1000, 5},
      {UnitFamily::Ship, ShipClass::Raider, ProductionLaneKind::Production, 2, 5, 32, 13},
      // Tiers outside 1..10.
      {UnitFamily::Ship, ShipClass::Raider, ProductionLaneKind::Production, 0, 10, 10, 0},
      {UnitFamily::Ship, ShipClass::Raider, ProductionLaneKind::Production, 11, 10, 10, 0},
  };
  // The message names tier, count and capacity because a failure in any row is reported from the
  // same statement.
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(Tables::ForUnitJob(c.family, c.shipClass, c.kind, c.tier, c.count, c.capacity), c.expected)
        << "tier " << c.tier << " count " << c.count << " capacity " << c.capacity;
}

TEST(EnergyCommitmentTablesTest, FillIsClampedToATenthAndOne) {
  EXPECT_DOUBLE_EQ(Tables::Fill(0, 10), 0.1);
  EXPECT_DOUBLE_EQ(Tables::Fill(-3, 10), 0.1);
  EXPECT_DOUBLE_EQ(Tables::Fill(3, 0), 0.1);
  // 1 / 100 is 0.01, below the floor, so even a batch with units in it can come out at 0.1.
  EXPECT_DOUBLE_EQ(Tables::Fill(1, 100), 0.1);
  EXPECT_DOUBLE_EQ(Tables::Fill(25, 100), 0.25);
  EXPECT_DOUBLE_EQ(Tables::Fill(300, 100), 1.0);
}

TEST(EnergyCommitmentTablesTest, DefenceRepairByLevel) {
  // Each value is five times a rounded figure: level 3 gives 14.41, rounded to 14, hence 70.
  // Rounding only at the end would give 72.
  const double expected[] = {50,  60,  70,   85,   105,  125,  150,  180,  215,  260,  310,  375,  450,  540,  645,
                             775, 930, 1115, 1340, 1610, 1930, 2320, 2785, 3340, 4010, 4815, 5780, 6940, 8330, 10000};
  for (int32_t level = 1; level <= 30; ++level)
    EXPECT_DOUBLE_EQ(Tables::ForDefenceRepair(level), expected[level - 1]) << "level " << level;
  EXPECT_DOUBLE_EQ(Tables::ForDefenceRepair(0), 0);
  // Level 45 is capped to 30 before the exponent is built, so the exponent stays at 1.
  EXPECT_DOUBLE_EQ(Tables::ForDefenceRepair(45), 10000);
}

TEST(EnergyCommitmentTablesTest, ResearchAndArsenal) {
  EXPECT_DOUBLE_EQ(Tables::ForResearch(0), 0);
  EXPECT_DOUBLE_EQ(Tables::ForResearch(1), 150);
  EXPECT_DOUBLE_EQ(Tables::ForResearch(30), 180000);
  // A research level past the table reads the last entry, whereas an arsenal index past its table
  // gives 0.
  EXPECT_DOUBLE_EQ(Tables::ForResearch(31), 180000);
  EXPECT_DOUBLE_EQ(Tables::ForArsenalCraft(0), 150);
  EXPECT_DOUBLE_EQ(Tables::ForArsenalCraft(2), 12000);
  EXPECT_DOUBLE_EQ(Tables::ForArsenalCraft(3), 0);
  EXPECT_DOUBLE_EQ(Tables::ForArsenalCraft(-1), 0);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
