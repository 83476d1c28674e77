/*
 * Pins down the validator's limits, its issue order and its handling of missing input. One case
 * feeds the ratio clamp directly; the others build a save record and a fleet by hand and borrow
 * the unit database and captain roster from FleetColony. Tonnages come from that colony's hull
 * table, so changing a hull there shifts the expected totals here.
 */
#include "fleets/fleet_validator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fleets/fleets_test_support.h"

namespace QuarnHalvane::Fleets {
namespace {

Core::UnitInventoryEntry Ready(const char* unit, int32_t tier, int32_t count) {
  Core::UnitInventoryEntry line;
  line.UnitId = unit;
  line.Tier = tier;
  line.ReadyCount = count;
  return line;
}

TEST(FleetValidatorTest, ClampRatio) {
  struct Case {
    double ratio;
    double clamped;
  };
  for (const Case& c : {Case{0, 0.1}, Case{-1, 0.1}, Case{0.5, 0.4}, Case{0.25, 0.25}, Case{0.4, 0.4},
                        Case{std::numeric_limits<double>::quiet_NaN(), 0.1}}) {
    SCOPED_TRACE(c.ratio);
    EXPECT_DOUBLE_EQ(FleetValidator::ClampRatio(c.ratio), c.clamped);
  }
  // A ratio of 0.9 is cut to 0.4 before it meets the capacity.
  EXPECT_DOUBLE_EQ(FleetValidator::RobotCapacityFor(1000, 0.9), 400);
}

TEST(FleetValidatorTest, IssuesInCheckOrder) {
  FleetColony colony;
  Core::FleetSaveData saved;
  // Stock is set so that only the raiders run short; the guardian has its one hull ready and fails
  // on its tier alone.
  saved.Inventory = {Ready("Unit_Raider", 1, 10), Ready("Unit_Robot", 1, 50), Ready("Unit_Guardian", 2, 1)};
  saved.UnlockedTiers = {{"Unit_Guardian", 1}};
  Core::ActiveFleetSaveData fleet;
  // The first line has no definition and the last no unit id, so neither adds tonnage, and the
  // last raises no issue either.
  fleet.Entries = {{"Unit_Unknown", 1, 3},
                   {"Unit_Raider", 1, 12},
                   {"Unit_Guardian", 2, 1},
                   {"Unit_Robot", 1, 5},
                   {std::nullopt, 1, 4}};
  fleet.AssignedCaptainId = "CAP_C";  // owned, not on the active roster
  // Ships 12 + 2 × 1 = 14 t, robots 5 t: 19 t over a capacity of 18, robots over 0.25 × 18.
  const FleetValidation result =
      FleetValidator::Validate(&fleet, &saved, &colony.data.Database(), &colony.roster, 18, 0.25, "");
  // Compared field by field with exact doubles, which works because 0.25 × 18 = 4.5 has no
  // rounding.
  const std::vector<FleetIssue> expected = {
      {FleetProblem::UnknownUnit, "Unit_Unknown", 1, 3, 0},
      {FleetProblem::NotEnoughUnits, "Unit_Raider", 1, 12, 10},
      {FleetProblem::TierNotUnlocked, "Unit_Guardian", 2, 2, 1},
      {FleetProblem::OverFleetTonnage, std::nullopt, 0, 19, 18},
      {FleetProblem::OverRobotCapacity, std::nullopt, 0, 5, 4.5},
      {FleetProblem::CaptainNotAvailable, "CAP_C", 0, 0, 0},
  };
  EXPECT_EQ(result.Issues(), expected);
  EXPECT_DOUBLE_EQ(result.ShipTonnage(), 14);
  EXPECT_DOUBLE_EQ(result.RobotTonnage(), 5);
  EXPECT_DOUBLE_EQ(result.TotalTonnage(), 19);
  EXPECT_FALSE(result.IsValid());
}

TEST(FleetValidatorTest, AFleetExactlyAtCapacityWithAnAvailableCaptainIsValid) {
  FleetColony colony;
  Core::FleetSaveData saved;
  saved.Inventory = {Ready("Unit_Raider", 1, 10), Ready("Unit_Robot", 1, 2)};
  Core::ActiveFleetSaveData fleet;
  fleet.Entries = {{"Unit_Raider", 1, 10}, {"Unit_Robot", 1, 2}};
  fleet.AssignedCaptainId = "CAP_A";
  // Ten raiders and two robots at 1 t each fill the 12 t exactly, and the robots stay under 0.2 ×
  // 12 = 2.4.
  EXPECT_TRUE(
      FleetValidator::Validate(&fleet, &saved, &colony.data.Database(), &colony.roster, 12, 0.2, "CAP_B").IsValid());
  // The exploring captain is not free to lead.
  const FleetValidation exploring =
      FleetValidator::Validate(&fleet, &saved, &colony.data.Database(), &colony.roster, 12, 0.2, "CAP_A");
  // Asserted, because the next line would read past the end of an empty list.
  ASSERT_EQ(exploring.Issues().size(), 1u);
  EXPECT_EQ(exploring.Issues()[0].Problem, FleetProblem::CaptainNotAvailable);
  // Without a save section nothing is ready.
  const FleetValidation unsaved =
      FleetValidator::Validate(&fleet, nullptr, &colony.data.Database(), &colony.roster, 12, 0.2, "");
  // Both lines lack stock; tier 1 stays unlocked, so no tier issues join them.
  EXPECT_EQ(unsaved.Issues().size(), 2u);
  // No fleet weighs 0, which does not exceed a capacity of 0.
  EXPECT_TRUE(FleetValidator::Validate(nullptr, nullptr, nullptr, nullptr, 0, 0, "").IsValid());
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
