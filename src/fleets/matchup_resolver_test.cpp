/*
 * Runs Apply on small hand-made sides and compares the loss reductions and the window list
 * afterwards. The fixture holds a database and roster that Enlighten fills, plus two enemies, one
 * with raiders and one without. Because Enlighten returns a reference to the stored passive, a
 * test can change its condition or window between calls and see the effect on the next one.
 */
#include "fleets/matchup_resolver.h"

#include <gtest/gtest.h>

#include "combat/fleet_snapshot.h"
#include "fleets/snapshot_test_support.h"

namespace QuarnHalvane::Fleets {
namespace {

using Core::ModifierTarget;
using Core::ShipClass;

// Groups begin with a reduction of 0.5 and the side with one window, so the tests see whether
// Apply adds to what is there or replaces it. An empty captain leaves the side without captains.
Combat::FleetSnapshot Side(std::vector<ShipClass> classes, std::string captain = "CAP_P01") {
  Combat::FleetSnapshot side;
  for (ShipClass shipClass : classes)
    side.Groups.push_back(
        {.UnitId = "u", .ShipClass = shipClass, .Tier = 2, .Count = 1, .Tonnage = 1, .PermanentLossReduction = 0.5});
  if (!captain.empty()) side.CaptainIds = {captain};
  side.Windows = {Combat::CombatWindow{}};
  return side;
}

// The threshold is a float, and widening 0.6f to double gives slightly more than 0.6. Apply
// compares with an epsilon larger than that difference.
Core::ModifierCondition EnemyRaidersAtLeast(float share) {
  Core::ModifierCondition condition;
  condition.comparisons = {Compare(Core::ComparisonSubject::EnemyShipClassRatio, ShipClass::Raider,
                                   Core::ComparisonOperator::AtLeast, share)};
  return condition;
}

class MatchupResolverTest : public ::testing::Test {
 protected:
  Core::CaptainPassiveData& Enlighten(Core::CaptainPassiveData passive, bool enlightened = true,
                                      const std::string& id = "CAP_P01") {
    Core::CaptainDefinition& captain = data.AddCaptain(id, {});
    // Relies on AddCaptain putting the new captain last in the roster.
    data.roster.Owned.back().Enlightened = enlightened;
    captain.enlightenment = std::move(passive);
    return *captain.enlightenment;
  }

  SnapshotData data;
  // Two of three equal groups are raiders, a share of about 0.67, which meets both thresholds used
  // here, 0.5 and 0.6.
  const Combat::FleetSnapshot raiders = Side({ShipClass::Raider, ShipClass::Raider, ShipClass::Guardian}, "");
  const Combat::FleetSnapshot guardians = Side({ShipClass::Guardian}, "");
};

TEST_F(MatchupResolverTest, AnEnlightenedLossPassiveActsOnlyAgainstTheEnemyItNames) {
  Core::CaptainPassiveData& passive =
      Enlighten(Passive("counter", ModifierTarget::PermanentLossRate, 0.1, 0.3, ClassScope(ShipClass::Guardian)));
  passive.condition = EnemyRaidersAtLeast(0.6f);

  Combat::FleetSnapshot side = Side({ShipClass::Raider, ShipClass::Guardian});
  // The condition holds, but the scope covers guardians alone: the raider group keeps 0.5 and the
  // guardian group gets 0.5 + 0.3 = 0.8.
  MatchupResolver::Apply(&side, &raiders, &data.database, &data.roster);
  EXPECT_DOUBLE_EQ(side.Groups[0].PermanentLossReduction, 0.5);
  EXPECT_DOUBLE_EQ(side.Groups[1].PermanentLossReduction, 0.8);
  // A second call adds again, and 0.8 + 0.3 is cut to 1.
  MatchupResolver::Apply(&side, &raiders, &data.database, &data.roster);
  EXPECT_DOUBLE_EQ(side.Groups[1].PermanentLossReduction, 1.0);
  EXPECT_EQ(side.Windows.size(), 1u);

  Combat::FleetSnapshot other = Side({ShipClass::Guardian});
  MatchupResolver::Apply(&other, &guardians, &data.database, &data.roster);
  EXPECT_DOUBLE_EQ(other.Groups[0].PermanentLossReduction, 0.5);
}

TEST_F(MatchupResolverTest, NothingChangesWithoutAnEnlightenedFirstCaptainOrItsInputs) {
  Core::CaptainPassiveData& passive = Enlighten(Passive("counter", ModifierTarget::PermanentLossRate, 0.1, 0.3), false);
  passive.condition = EnemyRaidersAtLeast(0.5f);
  Combat::FleetSnapshot side = Side({ShipClass::Guardian});
  MatchupResolver::Apply(&side, &raiders, &data.database, &data.roster);
  EXPECT_DOUBLE_EQ(side.Groups[0].PermanentLossReduction, 0.5);

  // From here the captain is enlightened, so each of the next four calls stops at the one input it
  // lacks.
  data.roster.Owned.back().Enlightened = true;
  MatchupResolver::Apply(&side, nullptr, &data.database, &data.roster);
  MatchupResolver::Apply(&side, &raiders, nullptr, &data.roster);
  MatchupResolver::Apply(&side, &raiders, &data.database, nullptr);
  Combat::FleetSnapshot captainless = Side({ShipClass::Guardian}, "");
  MatchupResolver::Apply(&captainless, &raiders, &data.database, &data.roster);
  EXPECT_DOUBLE_EQ(side.Groups[0].PermanentLossReduction, 0.5);
  EXPECT_DOUBLE_EQ(captainless.Groups[0].PermanentLossReduction, 0.5);

  // A lasting passive without an enemy condition does nothing here.
  passive.condition = {};
  MatchupResolver::Apply(&side, &raiders, &data.database, &data.roster);
  EXPECT_DOUBLE_EQ(side.Groups[0].PermanentLossReduction, 0.5);
  MatchupResolver::Apply(&side, &raiders, &data.database, &data.roster);
  EXPECT_EQ(side.Windows.size(), 1u);
}

TEST_F(MatchupResolverTest, AWindowPassiveAddsWindowsWatchingTheFirstGroupOfItsClass) {
  // subjects and conditionGroup are the values expected on the added windows; empty subjects means
  // none is added.
  struct Case {
    const char* name;
    Core::ModifierScope scope;
    ShipClass conditionClass;
    std::vector<ShipClass> side;
    std::vector<int> subjects;
    int conditionGroup;
  };
  const Case cases[] = {
      {"fleet-wide, any class", {}, ShipClass::Any, {ShipClass::Raider}, {-1}, -1},
      {"fleet-wide, watching the guardians",
       {},
       ShipClass::Guardian,
       {ShipClass::Raider, ShipClass::Guardian, ShipClass::Guardian},
       {-1},
       1},
      {"per raider group",
       ClassScope(ShipClass::Raider),
       ShipClass::Guardian,
       {ShipClass::Raider, ShipClass::Guardian, ShipClass::Raider},
       {0, 2},
       1},
      {"no guardian to watch", {}, ShipClass::Guardian, {ShipClass::Raider}, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is shared by the whole loop, so each case takes its own captain id.
    const std::string id = std::string("CAP_") + c.name;
    Core::CaptainPassiveData& passive =
        Enlighten(Passive("storm", ModifierTarget::UnitAttack, 0.1, 0.25, c.scope), true, id);
    passive.window.isWindow = true;
    passive.window.effect = Combat::WindowEffect::DamageTakenFactor;
    passive.window.conditionClass = c.conditionClass;
    Combat::FleetSnapshot side = Side(c.side, id);
    MatchupResolver::Apply(&side, &guardians, &data.database, &data.roster);
    // The side's own window stays first, and the added ones follow in group order.
    ASSERT_EQ(side.Windows.size(), 1 + c.subjects.size());
    for (size_t i = 0; i < c.subjects.size(); ++i) {
      const Combat::CombatWindow& window = side.Windows[1 + i];
      EXPECT_EQ(window.SubjectGroup, c.subjects[i]);
      EXPECT_EQ(window.ConditionGroup, c.conditionGroup);
      // As a factor on damage taken, a value of 0.25 becomes 1 - 0.25 = 0.75.
      EXPECT_DOUBLE_EQ(window.Value, 0.75);
    }
  }

  // With an enemy condition the window waits for that enemy.
  Core::CaptainPassiveData& passive = Enlighten(Passive("storm", ModifierTarget::UnitAttack, 0.1, 0.25));
  passive.window.isWindow = true;
  passive.condition = EnemyRaidersAtLeast(0.5f);
  Combat::FleetSnapshot side = Side({ShipClass::Raider});
  // This enemy has no raiders, so only the side's own window remains; against the raiders one is
  // added.
  MatchupResolver::Apply(&side, &guardians, &data.database, &data.roster);
  EXPECT_EQ(side.Windows.size(), 1u);
  MatchupResolver::Apply(&side, &raiders, &data.database, &data.roster);
  EXPECT_EQ(side.Windows.size(), 2u);
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
