/*
 * Checks which units a scope admits, when a scope or query counts as empty, when two scopes are
 * equal and what a scope hashes to. Matching runs through one table of scope, query and expected
 * answer; the other tests build small scopes by hand and ask them directly. The hash test
 * recomputes its expected values in a loop of its own, so a change to the field order, the factor
 * 397 or the number of an enum value used there makes it fail.
 */
#include "core/modifiers/modifier_scope.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::Core {
namespace {

// One row of the matching table. The name reaches the output only when a check in the row fails,
// so it should say which rule the row exercises.
struct MatchCase {
  const char* name;
  ModifierScope scope;
  ModifierQuery query;
  bool matches;
};

TEST(ModifierScopeTest, MatchesFollowsFamilyClassExclusionAndTierRange) {
  const ModifierScope raider{.shipClass = ShipClass::Raider};
  const ModifierScope ships{.unitFamily = UnitFamily::Ship};
  const ModifierScope noWarships{.excludeShipClasses = {ShipClass::Warship}};
  // Both ends are inclusive: tiers 3 and 5 match, 2 and 6 do not. With no family set, the range
  // holds for ships and robots alike.
  const ModifierScope tiers3to5{.minTier = 3, .maxTier = 5};
  const ModifierScope openTiers{.unitFamily = UnitFamily::Robot, .minTier = 0, .maxTier = 0};
  // The maximum lies below the minimum, yet tier 1 matches: a bound below 1 is open and takes no
  // part in the comparison.
  const ModifierScope negativeTiers{.minTier = -1, .maxTier = -7};
  // Two rows name the raider class without a family. At tier 0 such a query still counts as empty;
  // at tier 2 it is specific, but the raider scope refuses it because the family is not Ship.
  const MatchCase cases[] = {
      {"empty scope, empty query", ModifierScope::None(), ModifierQuery::None(), true},
      {"empty scope, robot", ModifierScope::None(), ModifierQuery::Robot(4), true},
      {"scoped, empty query", ships, ModifierQuery::None(), false},
      {"class alone does not make a query specific", raider, ModifierQuery{UnitFamily::Any, ShipClass::Raider, 0},
       false},
      {"raider scope, raider ship", raider, ModifierQuery::Ship(ShipClass::Raider, 1), true},
      {"raider scope, guardian ship", raider, ModifierQuery::Ship(ShipClass::Guardian, 1), false},
      {"raider scope, robot", raider, ModifierQuery::Robot(1), false},
      {"raider scope, raider class without ship family", raider, ModifierQuery{UnitFamily::Any, ShipClass::Raider, 2},
       false},
      {"ship family, robot", ships, ModifierQuery::Robot(3), false},
      {"ship family, any class", ships, ModifierQuery::Ship(ShipClass::Civilian, 9), true},
      {"excluded warship tier 1", noWarships, ModifierQuery::Ship(ShipClass::Warship, 1), false},
      {"excluded warship tier 10", noWarships, ModifierQuery::Ship(ShipClass::Warship, 10), false},
      {"exclusion leaves others", noWarships, ModifierQuery::Ship(ShipClass::Raider, 10), true},
      {"below range", tiers3to5, ModifierQuery::Ship(ShipClass::Raider, 2), false},
      {"range low end", tiers3to5, ModifierQuery::Ship(ShipClass::Raider, 3), true},
      {"range high end", tiers3to5, ModifierQuery::Robot(5), true},
      {"above range", tiers3to5, ModifierQuery::Robot(6), false},
      {"tiers 0 are open", openTiers, ModifierQuery::Robot(10), true},
      {"negative tiers are open", negativeTiers, ModifierQuery::Robot(1), true},
  };
  for (const MatchCase& c : cases) {
    // Every row fails at the same source line, so the name is what tells them apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.scope.Matches(c.query), c.matches);
  }
}

TEST(ModifierScopeTest, NoneMeansEveryFieldEmpty) {
  EXPECT_TRUE(ModifierScope::None().IsNone());
  // Emptiness goes by the stored values, not by their effect: a minimum of -1 is as open as 0, but
  // the scope is no longer empty. In the same way, a list holding just Any counts as filled.
  EXPECT_FALSE((ModifierScope{.minTier = -1}).IsNone());
  EXPECT_FALSE((ModifierScope{.excludeShipClasses = {ShipClass::Any}}).IsNone());
  EXPECT_TRUE(ModifierQuery::None().IsNone());
  EXPECT_TRUE((ModifierQuery{UnitFamily::Any, ShipClass::Warship, 0}).IsNone());
  EXPECT_FALSE(ModifierQuery::Robot(1).IsNone());
  EXPECT_EQ(ModifierQuery::Robot(2).Family, UnitFamily::Robot);
  EXPECT_EQ(ModifierQuery::Ship(ShipClass::Guardian, 3).ShipClass, ShipClass::Guardian);
}

TEST(ModifierScopeTest, SameAsComparesExclusionsInOrder) {
  const ModifierScope a{.unitFamily = UnitFamily::Ship, .excludeShipClasses = {ShipClass::Raider, ShipClass::Warship}};
  ModifierScope b = a;
  EXPECT_TRUE(a.SameAs(b));
  // Both orders exclude the same ships, yet the scopes count as different, because the lists are
  // compared position by position.
  b.excludeShipClasses = {ShipClass::Warship, ShipClass::Raider};
  EXPECT_FALSE(a.SameAs(b));
  b = a;
  b.maxTier = 4;
  EXPECT_FALSE(a.SameAs(b));
  EXPECT_TRUE(ModifierScope::None().SameAs(ModifierScope{}));
}

TEST(ModifierScopeTest, HashCombinesWithWrapAround) {
  EXPECT_EQ(ModifierScope::None().ScopeHash(), 0);
  // ((((1*397)^3)*397)^2)*397 ^ 5, then the excluded class 1, all in 32 bits.
  const ModifierScope scope{.unitFamily = UnitFamily::Ship,
                            .shipClass = ShipClass::Warship,
                            .minTier = 2,
                            .maxTier = 5,
                            .excludeShipClasses = {ShipClass::Raider}};
  uint32_t expected = 1;
  // Unsigned arithmetic wraps by definition, where signed overflow would be undefined. The steps
  // give 398, 158004, 62727585 and, after the last product wraps, 3428014764, which reads as
  // -866952532 once cast to int32_t.
  for (uint32_t value : {3u, 2u, 5u, 1u}) expected = (expected * 397u) ^ value;
  EXPECT_EQ(scope.ScopeHash(), static_cast<int32_t>(expected));
  // Five combinations push past 32 bits; the hash must still match the wrapped value.
  const ModifierScope longer{.unitFamily = UnitFamily::Robot,
                             .minTier = 7,
                             .maxTier = 9,
                             .excludeShipClasses = {ShipClass::Structure, ShipClass::Civilian, ShipClass::Guardian}};
  // The seed 2 is the Robot family, and the leading 0 is the ship class, left at Any. The three
  // excluded classes follow in list order.
  uint32_t wrapped = 2;
  for (uint32_t value : {0u, 7u, 9u, 5u, 4u, 2u}) wrapped = (wrapped * 397u) ^ value;
  EXPECT_EQ(longer.ScopeHash(), static_cast<int32_t>(wrapped));
  EXPECT_LT(longer.ScopeHash(), 0);  // the wrapped value lands in the negative half
}

}  // namespace
}  // namespace QuarnHalvane::Core
