/*
 * Checks the six share lookups against one table, in which a row gives a class, a tier and the
 * expected value of every share, so an unexpected passive on the wrong class fails as surely as a
 * missing one.
 */
#include "fleets/ship_class_passives.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::Fleets {
namespace {

using Core::ShipClass;

TEST(ShipClassPassivesTest, SharesByClassAndTier) {
  using P = ShipClassPassives;
  struct Case {
    ShipClass shipClass;
    int tier;
    double attack, defense, health, attackSpeed, cargo, speed;
  };
  // Rows sit on both sides of a gate where the step matters: Raider at 3 and 4, Warship at 9 and
  // 10. Omitted passives are written as explicit zeros.
  const Case cases[] = {
      {ShipClass::Raider, 3, 0, 0, 0, 0, 0, 0},
      {ShipClass::Raider, 4, 0, 0, 0, 0, 0, 0.1},
      {ShipClass::Raider, 7, 0, 0, 0, 0.05, 0, 0.1},
      {ShipClass::Raider, 10, 0.02, 0, 0, 0.05, 0, 0.1},
      {ShipClass::Guardian, 4, 0, 0, 0, 0, 0.15, 0},
      {ShipClass::Guardian, 7, 0, 0, 0.2, 0, 0.15, 0},
      {ShipClass::Guardian, 10, 0, 0.05, 0.2, 0, 0.15, 0},
      {ShipClass::Warship, 4, 0.02, 0, 0, 0, 0, 0},
      {ShipClass::Warship, 9, 0.02, 0, 0, 0.05, 0, 0},
      {ShipClass::Warship, 10, 0.06, 0, 0, 0.05, 0, 0},
      {ShipClass::Civilian, 10, 0, 0, 0, 0, 0, 0},
      {ShipClass::Structure, 10, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The trace names the class number and tier, since the expectations below would otherwise fail
    // with the same line for different rows.
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.shipClass) << " T" << c.tier);
    EXPECT_DOUBLE_EQ(P::AttackShare(c.shipClass, c.tier), c.attack);
    EXPECT_DOUBLE_EQ(P::DefenseShare(c.shipClass, c.tier), c.defense);
    EXPECT_DOUBLE_EQ(P::HealthShare(c.shipClass, c.tier), c.health);
    EXPECT_DOUBLE_EQ(P::AttackSpeedShare(c.shipClass, c.tier), c.attackSpeed);
    EXPECT_DOUBLE_EQ(P::CargoShare(c.shipClass, c.tier), c.cargo);
    EXPECT_DOUBLE_EQ(P::SpeedShare(c.shipClass, c.tier), c.speed);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
