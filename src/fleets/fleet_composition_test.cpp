/*
 * Checks that a saved record and a combat snapshot are reduced to the same kind of tonnage totals,
 * that null inputs give zero tonnage, and how shares come out for classes inside and outside the
 * three. The first test goes through the Of overloads with lines that must be ignored; the second
 * builds compositions directly.
 */
#include "fleets/fleet_composition.h"

#include <gtest/gtest.h>

#include "combat/fleet_snapshot.h"
#include "fleets/fleets_test_support.h"

namespace QuarnHalvane::Fleets {
namespace {

TEST(FleetCompositionTest, TonnageByClassFromARecordAndFromASnapshot) {
  FleetColony colony;
  Core::ActiveFleetSaveData fleet;
  // The first three lines count: raiders 4, guardians 6 and warships 6, which makes 16. The other
  // six must add nothing: a robot, a hauler, an unknown unit, a zero count, a negative count and a
  // line without a unit.
  fleet.Entries = {{"Unit_Raider", 1, 4}, {"Unit_Guardian", 1, 3}, {"Unit_Warship", 2, 2},
                   {"Unit_Robot", 1, 9},  {"Unit_Hauler", 1, 5},   {"Unit_Unknown", 1, 7},
                   {"Unit_Raider", 1, 0}, {"Unit_Raider", 1, -2},  {std::nullopt, 1, 3}};
  const FleetComposition record = FleetComposition::Of(&fleet, &colony.data.Database());
  EXPECT_DOUBLE_EQ(record.Raider(), 4);
  EXPECT_DOUBLE_EQ(record.Guardian(), 6);
  EXPECT_DOUBLE_EQ(record.Warship(), 6);
  EXPECT_DOUBLE_EQ(record.TotalShipTonnage(), 16);
  EXPECT_DOUBLE_EQ(record.ShareOf(Core::ShipClass::Guardian), 6.0 / 16);

  Combat::FleetSnapshot snapshot;
  // Raiders weigh 2 * 1.5 = 3 and the warship 1, so the raider share is 3 / 4. The civilians' 36
  // must stay out of the total.
  snapshot.Groups = {{.UnitId = "a", .ShipClass = Combat::ShipClass::Raider, .Count = 2, .Tonnage = 1.5},
                     {.UnitId = "b", .ShipClass = Combat::ShipClass::Civilian, .Count = 9, .Tonnage = 4},
                     {.UnitId = "c", .ShipClass = Combat::ShipClass::Warship, .Count = 1, .Tonnage = 1}};
  const FleetComposition battle = FleetComposition::Of(&snapshot);
  EXPECT_DOUBLE_EQ(battle.TotalShipTonnage(), 4);
  EXPECT_DOUBLE_EQ(battle.ShareOf(Core::ShipClass::Raider), 0.75);

  EXPECT_DOUBLE_EQ(FleetComposition::Of(nullptr, &colony.data.Database()).TotalShipTonnage(), 0);
  EXPECT_DOUBLE_EQ(FleetComposition::Of(&fleet, nullptr).TotalShipTonnage(), 0);
  EXPECT_DOUBLE_EQ(FleetComposition::Of(static_cast<const Combat::FleetSnapshot*>(nullptr)).TotalShipTonnage(), 0);
}

TEST(FleetCompositionTest, SharesOfTheThreeClassesAndOfTheOthers) {
  struct Case {
    FleetComposition composition;
    Core::ShipClass shipClass;
    double share;
  };
  // Civilian appears twice because the answer depends on the tonnage: 0 for an empty composition,
  // 1 once there is some.
  for (const Case& c :
       {Case{FleetComposition(), Core::ShipClass::Warship, 0}, Case{FleetComposition(), Core::ShipClass::Civilian, 0},
        Case{FleetComposition(1, 2, 1), Core::ShipClass::Warship, 0.5},
        Case{FleetComposition(1, 2, 1), Core::ShipClass::Raider, 0.25},
        Case{FleetComposition(1, 2, 1), Core::ShipClass::Civilian, 1},
        Case{FleetComposition(1, 2, 1), Core::ShipClass::Any, 1},
        Case{FleetComposition(0, 5, 0), Core::ShipClass::Structure, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.shipClass));
    EXPECT_DOUBLE_EQ(c.composition.ShareOf(c.shipClass), c.share);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
