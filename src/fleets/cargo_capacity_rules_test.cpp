/*
 * Checks the hold of single hulls and of whole fleet slots against a small test colony, then
 * against a database that has no reference warship. The expected figures follow from the tier 3
 * price of 1,000 Metal and 400 Ionex, with tier 1 used to show the rounding.
 */
#include "fleets/cargo_capacity_rules.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/game_database.h"
#include "fleets/fleets_test_support.h"

namespace QuarnHalvane::Fleets {
namespace {

// Damaged hulls default to 0, so a test names them only where it wants to show that they are left
// out.
Core::FleetUnitEntry Line(const char* unit, int32_t tier, int32_t healthy, int32_t damaged = 0) {
  Core::FleetUnitEntry entry;
  entry.UnitId = unit;
  entry.Tier = tier;
  entry.HealthyCount = healthy;
  entry.DamagedCount = damaged;
  return entry;
}

// The reference warship of tier 3 costs 1,000 Metal, 400 Ionex and 300 Water.
TEST(CargoCapacityRulesTest, HoldsArePricedFromTheReferenceWarshipsMetalAndIonex) {
  FleetColony colony;
  const Core::GameDatabase* database = &colony.data.Database();
  // 1,400 × 2.5; the 300 Water in the price does not count.
  EXPECT_DOUBLE_EQ(CargoCapacityRules::HaulerPlunderCapacity(database, 3), 3500);
  const auto* hauler = database->GetUnit("Unit_Hauler");
  const auto* raider = database->GetUnit("Unit_Raider");
  EXPECT_DOUBLE_EQ(CargoCapacityRules::PerHull(database, hauler, 3, CargoDomain::PvpPlunder), 3500);
  // A twentieth of the hauler's 3,500.
  EXPECT_DOUBLE_EQ(CargoCapacityRules::PerHull(database, raider, 3, CargoDomain::PvpPlunder), 175);
  // Tier 1: (333.33… + 133.33…) × 2.5 = 1,166.67, and a warship a twentieth of that rounded again.
  EXPECT_DOUBLE_EQ(CargoCapacityRules::HaulerPlunderCapacity(database, 1), 1166.67);
  // Taken from the rounded hauler figure: 1,166.67 × 0.05 = 58.3335, which rounds to 58.33.
  EXPECT_DOUBLE_EQ(CargoCapacityRules::PerHull(database, raider, 1, CargoDomain::PvpPlunder), 58.33);
  // Tier 0 is read as tier 1; a tier the reference lacks holds nothing.
  EXPECT_DOUBLE_EQ(CargoCapacityRules::HaulerPlunderCapacity(database, 0), 1166.67);
  EXPECT_DOUBLE_EQ(CargoCapacityRules::HaulerPlunderCapacity(database, 4), 0);
  for (const char* none : {"Unit_Robot", "Unit_SpyDrone", "Unit_Anchor"}) {
    SCOPED_TRACE(none);
    EXPECT_DOUBLE_EQ(CargoCapacityRules::PerHull(database, database->GetUnit(none), 3, CargoDomain::PvpPlunder), 0);
  }
  EXPECT_DOUBLE_EQ(CargoCapacityRules::PerHull(database, hauler, 3, CargoDomain::Salvage), 0);
  EXPECT_DOUBLE_EQ(CargoCapacityRules::PerHull(nullptr, hauler, 3, CargoDomain::PvpPlunder), 0);
}

TEST(CargoCapacityRulesTest, OnlyHealthyHullsCarryAndThePartsAreToldApart) {
  FleetColony colony;
  Core::FleetSlotSaveData slot;
  // Two haulers at 3,500 and four raiders at 175 count. The five and nine damaged hulls, the
  // robots, the unknown unit and the warship line without a healthy hull add nothing.
  slot.Entries = {Line("Unit_Hauler", 3, 2, 5), Line("Unit_Raider", 3, 4, 9), Line("Unit_Robot", 3, 50),
                  Line("Unit_Unknown", 3, 7), Line("Unit_Warship", 3, 0, 3)};
  // Starting at -1 shows that the call sets both values itself rather than adding to what the
  // caller passed.
  double haulers = -1;
  double warships = -1;
  EXPECT_DOUBLE_EQ(CargoCapacityRules::SurvivingPlunderCapacity(&slot, &colony.data.Database(), haulers, warships),
                   7000 + 700);
  EXPECT_DOUBLE_EQ(haulers, 7000);
  EXPECT_DOUBLE_EQ(warships, 700);
  // The variables still hold 7,000 and 700 here, so this also proves that they are reset when
  // there is no slot.
  EXPECT_DOUBLE_EQ(CargoCapacityRules::SurvivingPlunderCapacity(nullptr, &colony.data.Database(), haulers, warships),
                   0);
  EXPECT_DOUBLE_EQ(haulers, 0);
}

TEST(CargoCapacityRulesTest, WithoutANonRobotWarshipEveryHoldIsEmpty) {
  Core::GameDatabase database;
  // None of the three can serve as reference: the hauler is civilian, the mech has the warship
  // class but belongs to the robot family, and the raider has a class of its own.
  for (auto [id, family, shipClass] : {std::tuple{"Unit_Hauler", Core::UnitFamily::Ship, Core::ShipClass::Civilian},
                                       std::tuple{"Unit_Mech", Core::UnitFamily::Robot, Core::ShipClass::Warship},
                                       std::tuple{"Unit_Raider", Core::UnitFamily::Ship, Core::ShipClass::Raider}}) {
    auto unit = std::make_unique<Core::UnitDefinition>();
    unit->id = id;
    unit->unitFamily = family;
    unit->shipClass = shipClass;
    unit->tiers.resize(3);
    database.AddUnit(std::move(unit));
  }
  EXPECT_EQ(database.ReferenceWarship(), nullptr);
  EXPECT_DOUBLE_EQ(CargoCapacityRules::HaulerPlunderCapacity(&database, 3), 0);
  // The raider is an ordinary warship and would have a hold, but its share is taken from a hauler
  // figure that is 0.
  EXPECT_DOUBLE_EQ(CargoCapacityRules::PerHull(&database, database.GetUnit("Unit_Raider"), 3, CargoDomain::PvpPlunder),
                   0);
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
