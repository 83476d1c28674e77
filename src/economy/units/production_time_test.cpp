/*
 * Checks the duration formula, the warship curves by tier and the batch sizes. Expected times are
 * mostly written out as the formula itself, with two fixed numbers beside them as a check that
 * does not depend on it.
 */
#include "economy/units/production_time.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Economy {
namespace {

TEST(ProductionTimeTest, TotalSecondsChargesWholeBatchesAndTheRest) {
  struct Case {
    int32_t count, capacity;
    double expected;
  };
  const Case cases[] = {
      {450, 200, 2 * std::pow(200.0, 0.35) * 1130 + std::pow(50.0, 0.35) * 1130},
      {1, 200, 1130},
      {200, 200, std::pow(200.0, 0.35) * 1130},
      // Exactly three batches: no remainder term.
      {600, 200, 3 * std::pow(200.0, 0.35) * 1130},
      // Capacities 0 and 1: every unit is its own batch.
      {7, 0, 7 * 1130.0},
      {7, 1, 7 * 1130.0},
      {7, -5, 7 * 1130.0},
      {0, 200, 0},
      {-3, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " at " << c.capacity);
    EXPECT_DOUBLE_EQ(ProductionTime::TotalSeconds(c.count, c.capacity, 1130, 0.35), c.expected);
  }
  // Fixed results, independent of the pow calls in the table.
  EXPECT_NEAR(ProductionTime::TotalSeconds(450, 200, 1130, 0.35), 18880.16, 0.005);
  EXPECT_NEAR(ProductionTime::TotalSeconds(200, 200, 1130, 0.35), 7218.37, 0.005);
}

TEST(ProductionTimeTest, WarshipTiersFollowTheirCurves) {
  struct Case {
    int32_t tier;
    double base, exponent;
  };
  // Tiers 3 to 5 lie a quarter, a half and three quarters of the way from 15 to 1130 on a
  // logarithmic scale, while the exponent falls evenly from 0.65 towards 0.35.
  const Case cases[] = {
      {1, 15, 0.65},
      {2, 15, 0.65},
      {3, 44.19142999432957, 0.575},
      {4, 130.19216566291536, 0.5},
      {5, 383.5585316468588, 0.425},
      {6, 1130, 0.35},
      {10, 1130, 0.35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tier " << c.tier);
    EXPECT_NEAR(ProductionTime::WarshipSeconds208(450, 200, c.tier),
                2 * std::pow(200.0, c.exponent) * c.base + std::pow(50.0, c.exponent) * c.base, 1e-6);
    // 1 raised to any exponent is 1, so a single unit isolates the base.
    EXPECT_NEAR(ProductionTime::WarshipSeconds208(1, 200, c.tier), c.base, 1e-9);
  }
  for (const int32_t tier : {0, 11, -1}) {
    try {
      ProductionTime::WarshipSeconds208(10, 200, tier);
      // Reached only if nothing was thrown; without it a missing range check would pass unnoticed.
      ADD_FAILURE() << "tier " << tier << " was accepted";
    } catch (const Engine::ArgumentOutOfRangeError& error) {
      EXPECT_EQ(error.ParamName(), "tier");
    }
  }
}

TEST(ProductionTimeTest, BatchSizes) {
  EXPECT_EQ(ProductionTime::ShipyardBatch(3), 600);
  EXPECT_EQ(ProductionTime::RobotFoundryBatch(2), 2000);
  EXPECT_EQ(ProductionTime::CivilShipyardBatch(4), 200);
  EXPECT_EQ(ProductionTime::ShipyardBatch(0), 0);
  EXPECT_EQ(ProductionTime::CivilShipyardBatch(-1), 0);
  struct Case {
    int32_t batch, repair;
  };
  // 0.7 × 10 is not exactly 7 in doubles; the repair batch still is.
  const Case cases[] = {{200, 140}, {3, 3}, {0, 0}, {-4, 0}, {1, 1}, {10, 7}, {1000, 700}, {2147483647, 1503238553}};
  // 2147483647 × 7 does not fit 32 bits, so the last row also covers the 64-bit product; a batch
  // of 3 gives 2.1 and rounds up to 3.
  for (const Case& c : cases) EXPECT_EQ(ProductionTime::RepairBatch(c.batch), c.repair) << c.batch;
}

}  // namespace
}  // namespace QuarnHalvane::Economy
