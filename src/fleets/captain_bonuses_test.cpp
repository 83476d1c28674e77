/*
 * Checks how a captain's saved record and authored passives become bonuses for a fleet, and how
 * those bonuses are read back. Most tests build a small SnapshotData, resolve one captain against
 * a composition and inspect the entries, windows or multipliers that come out. Others call the
 * constructor, TryEvaluate or LevelMultiplier directly, with no captain involved. One test walks
 * the shipped database instead, so it guards the authored data as well as the code.
 */
#include "fleets/captain_bonuses.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>

#include "captains/captain_growth.h"
#include "core/captain_definition.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "fleets/fleet_composition.h"
#include "fleets/snapshot_test_support.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Fleets {
namespace {

using Core::ModifierQuery;
using Core::ModifierTarget;
using Core::ShipClass;

// Shared by most tests here. Its shares are 0.6 for the first class and 0.4 for the second, so a
// Warship share of one half is not reached.
const FleetComposition Mixed(6, 4, 0);

// The exact comparison with 1.0 is sound because a neutral result keeps the default multiplier and
// does no arithmetic on it.
bool IsNeutral(const CaptainBonuses& bonuses) {
  return bonuses.StatMultiplier() == 1.0 && bonuses.Entries().empty() && bonuses.Windows().empty();
}

TEST(CaptainBonusesTest, AnEmptyUnknownOrUnownedCaptainIsNeutral) {
  SnapshotData data;
  data.AddCaptain("CAP_B01", {Passive("attack", ModifierTarget::UnitAttack, 0.02, 0.1)});
  // This captain goes straight into the database and gets no roster record, which makes it known
  // but unowned.
  auto unowned = std::make_unique<Core::CaptainDefinition>();
  unowned->id = "CAP_B02";
  unowned->passives.emplace_back(Passive("attack", ModifierTarget::UnitAttack, 0.02, 0.1));
  data.database.AddCaptain(std::move(unowned));
  // The reverse case: a roster record whose id has no definition in the database.
  data.Own("CAP_GHOST", 40, 5);

  EXPECT_TRUE(IsNeutral(CaptainBonuses::Resolve("", &data.database, &data.roster, Mixed)));
  EXPECT_TRUE(IsNeutral(CaptainBonuses::Resolve("CAP_B02", &data.database, &data.roster, Mixed)));
  EXPECT_TRUE(IsNeutral(CaptainBonuses::Resolve("CAP_GHOST", &data.database, &data.roster, Mixed)));
  EXPECT_TRUE(IsNeutral(CaptainBonuses::Resolve("CAP_B01", nullptr, &data.roster, Mixed)));
  EXPECT_TRUE(IsNeutral(CaptainBonuses::Resolve("CAP_B01", &data.database, nullptr, Mixed)));
  EXPECT_TRUE(IsNeutral(CaptainBonuses::None()));
  // The control case. The same captain with everything present is not neutral, so the neutral
  // results above come from the missing piece and not from an empty captain.
  EXPECT_FALSE(IsNeutral(CaptainBonuses::Resolve("CAP_B01", &data.database, &data.roster, Mixed)));
}

TEST(CaptainBonusesTest, GrowthSetsTheStatMultiplier) {
  SnapshotData data;
  // With no passives, growth is the only thing left that can change the result.
  data.AddCaptain("CAP_O01", {}, 60, 4);
  const CaptainBonuses bonuses = CaptainBonuses::Resolve("CAP_O01", &data.database, &data.roster, Mixed);
  EXPECT_DOUBLE_EQ(bonuses.StatMultiplier(), 1.0 + Captains::CaptainGrowth::FleetShare("CAP_O01", 60, 4));
  // Without this check the equality above would also hold if the growth share were zero.
  EXPECT_GT(bonuses.StatMultiplier(), 1.0);
}

TEST(CaptainBonusesTest, PassivesAreValuedAtTheLowerOfRankAndAbilityLevelUpToFive) {
  struct Case {
    int rank;
    int abilityLevel;
    double value;
  };
  // Values run 0.02 + 0.02 × (level - 1): 0.02 at level 1, 0.1 at level 5.
  for (const Case& c : {Case{2, 3, 0.04}, Case{7, 9, 0.1}, Case{5, 1, 0.02}, Case{3, 0, 0.0}, Case{4, 4, 0.08}}) {
    SCOPED_TRACE(testing::Message() << "rank " << c.rank << ", ability level " << c.abilityLevel);
    SnapshotData data;
    data.AddCaptain("CAP_B01", {Passive("attack", ModifierTarget::UnitAttack, 0.02, 0.1)}, 1, c.rank, {c.abilityLevel});
    const CaptainBonuses bonuses = CaptainBonuses::Resolve("CAP_B01", &data.database, &data.roster, Mixed);
    // Level 0 is worth nothing, and Add drops a zero, so the list must be empty and not hold an
    // entry of value 0. The continue also keeps the loop from reading element 0 of that empty
    // list.
    if (c.value == 0.0) {
      EXPECT_TRUE(bonuses.Entries().empty());
      continue;
    }
    ASSERT_EQ(bonuses.Entries().size(), 1u);
    EXPECT_NEAR(bonuses.Entries()[0].Value, c.value, 1e-12);
  }
}

TEST(CaptainBonusesTest, PassivesBecomeScopedEntriesOrWindowsAndMissingLevelsCountAsZero) {
  SnapshotData data;
  // Authored from 0.1 to 0.3 and trained to level 5, so the pending window carries 0.3.
  Core::CaptainPassiveData window = Passive("shield", ModifierTarget::DamageReduction, 0.1, 0.3);
  window.window.isWindow = true;
  window.window.effect = Combat::WindowEffect::DamageTakenFactor;
  window.window.when = Combat::WindowTrigger::FirstCycles;
  window.window.cycles = 2;
  // Four passives but only three ability levels. The last one has index 3, past the end of the
  // levels, so it counts as level 0 and adds nothing although its minimum is 0.5. The third adds
  // nothing either, with a maximum of 0.
  data.AddCaptain("CAP_P01",
                  {Passive("raiders", ModifierTarget::UnitAttack, 0.1, 0.1, ClassScope(ShipClass::Raider)), window,
                   Passive("unauthored", ModifierTarget::UnitAttack, 0.5, 0.0),
                   Passive("beyond the levels", ModifierTarget::UnitHealth, 0.5, 0.5)},
                  1, 5, {5, 5, 5});
  const CaptainBonuses bonuses = CaptainBonuses::Resolve("CAP_P01", &data.database, &data.roster, Mixed);
  // Of the four passives only the Raider one may become an entry; the window must land in the
  // other list.
  ASSERT_EQ(bonuses.Entries().size(), 1u);
  ASSERT_EQ(bonuses.Windows().size(), 1u);
  EXPECT_DOUBLE_EQ(bonuses.Multiplier(ModifierTarget::UnitAttack, ModifierQuery::Ship(ShipClass::Raider, 3)), 1.1);
  // The entry is scoped to Raiders, so a Warship query matches nothing and the product stays at 1.
  EXPECT_DOUBLE_EQ(bonuses.Multiplier(ModifierTarget::UnitAttack, ModifierQuery::Ship(ShipClass::Warship, 3)), 1.0);
  EXPECT_DOUBLE_EQ(bonuses.Share(ModifierTarget::UnitAttack, ModifierQuery::Ship(ShipClass::Raider, 3)), 0.1);
  EXPECT_DOUBLE_EQ(bonuses.Share(ModifierTarget::UnitDefense, ModifierQuery::Ship(ShipClass::Raider, 3)), 0.0);

  // The pending window names no groups until For supplies them, here 2 as subject and -1 as
  // condition. The stored 0.3 comes out as a factor of 1 - 0.3 = 0.7.
  const Combat::CombatWindow expanded = bonuses.Windows()[0].For(2, -1);
  EXPECT_EQ(expanded.When, Combat::WindowTrigger::FirstCycles);
  EXPECT_EQ(expanded.Cycles, 2);
  EXPECT_EQ(expanded.SubjectGroup, 2);
  EXPECT_EQ(expanded.ConditionGroup, -1);
  // Damage taken is authored as the share taken off.
  EXPECT_DOUBLE_EQ(expanded.Value, 0.7);
}

TEST(CaptainBonusesTest, EntriesOfOneTargetMultiplyAndAdd) {
  // Building the bonuses by hand leaves out Resolve and Add, so only the two lookups are under
  // test.
  const CaptainBonuses bonuses(1.0,
                               {{ModifierTarget::UnitAttack, {}, 0.1},
                                {ModifierTarget::UnitAttack, ClassScope(ShipClass::Warship), 0.2},
                                {ModifierTarget::UnitDefense, {}, 0.5}},
                               {});
  const ModifierQuery warship = ModifierQuery::Ship(ShipClass::Warship, 1);
  // The entry with the default scope matches the Warship query too, so both attack entries count:
  // 1.1 * 1.2 = 1.32 here and 0.1 + 0.2 = 0.3 as a share. The defense entry must stay out of both.
  EXPECT_DOUBLE_EQ(bonuses.Multiplier(ModifierTarget::UnitAttack, warship), 1.1 * 1.2);
  EXPECT_NEAR(bonuses.Share(ModifierTarget::UnitAttack, warship), 0.3, 1e-12);
  EXPECT_DOUBLE_EQ(bonuses.Multiplier(ModifierTarget::UnitHealth, warship), 1.0);
}

// The unique passive: a friendly Warship share of at least one half, 0.05 unmet and 0.15 met.
TEST(CaptainBonusesTest, TheConditionalUniquePassiveFollowsTheFleetsOwnComposition) {
  struct Case {
    FleetComposition composition;
    double expected;
  };
  // Warships are the second number. Six of ten meets the half and four of ten does not; five of
  // ten sits right on the threshold and counts as met. An empty fleet is unmet but still earns the
  // minimum of 0.05.
  for (const Case& c : {Case{{4, 6, 0}, 0.15}, Case{{6, 4, 0}, 0.05}, Case{{5, 5, 0}, 0.15}, Case{{}, 0.05}}) {
    SCOPED_TRACE(c.expected);
    SnapshotData data;
    Core::CaptainDefinition& captain = data.AddCaptain("CAP_P05", {});
    captain.uniquePassive = Passive("line", ModifierTarget::UnitAttack, 0.05, 0.15);
    captain.uniquePassive->condition.comparisons = {Compare(
        Core::ComparisonSubject::FriendlyShipClassRatio, ShipClass::Warship, Core::ComparisonOperator::AtLeast, 0.5f)};
    const CaptainBonuses bonuses = CaptainBonuses::Resolve("CAP_P05", &data.database, &data.roster, c.composition);
    EXPECT_NEAR(bonuses.Share(ModifierTarget::UnitAttack, ModifierQuery::None()), c.expected, 1e-9);
  }
}

TEST(CaptainBonusesTest, ConditionsOnATriggerOrTheEnemyAddNothing) {
  Core::ModifierCondition trigger;
  trigger.trigger = Core::ModifierTrigger::FirstAttackCycle;
  Core::ModifierCondition enemy;
  // A threshold of 0 would be met by any share, so the refusal must come from the subject of the
  // comparison and not from its numbers.
  enemy.comparisons = {Compare(Core::ComparisonSubject::EnemyShipClassRatio, ShipClass::Raider,
                               Core::ComparisonOperator::AtLeast, 0.0f)};
  Core::ModifierCondition mixed = enemy;
  // The friendly comparison is placed first and holds, which shows that a passing start does not
  // save a condition with an enemy comparison behind it.
  mixed.comparisons.insert(mixed.comparisons.begin(),
                           Compare(Core::ComparisonSubject::FriendlyShipClassRatio, ShipClass::Raider,
                                   Core::ComparisonOperator::AtLeast, 0.0f));
  for (const Core::ModifierCondition& condition : {trigger, enemy, mixed}) {
    SnapshotData data;
    Core::CaptainPassiveData passive = Passive("conditional", ModifierTarget::DamageReduction, 0.1, 0.1);
    passive.condition = condition;
    Core::CaptainDefinition& captain = data.AddCaptain("CAP_P01", {passive});
    // Using the passive in both places covers the two paths in Resolve, the loop over ordinary
    // passives and the unique one. A unique passive that cannot be judged must not pay even its
    // minimum.
    captain.uniquePassive = passive;
    bool met = false;
    EXPECT_FALSE(CaptainBonuses::TryEvaluate(condition, Mixed, met));
    const CaptainBonuses bonuses = CaptainBonuses::Resolve("CAP_P01", &data.database, &data.roster, Mixed);
    EXPECT_TRUE(bonuses.Entries().empty());
    EXPECT_TRUE(bonuses.Windows().empty());
  }
}

TEST(CaptainBonusesTest, TryEvaluateComparesTheFriendlySharesWithATolerance) {
  struct Case {
    Core::ComparisonOperator op;
    float value;
    bool met;
  };
  // Raider share of (6, 4, 0) is 0.6.
  for (const Case& c :
       {Case{Core::ComparisonOperator::AtLeast, 0.6f, true}, Case{Core::ComparisonOperator::AtLeast, 0.61f, false},
        Case{Core::ComparisonOperator::AtMost, 0.6f, true}, Case{Core::ComparisonOperator::AtMost, 0.5f, false},
        Case{Core::ComparisonOperator::Exactly, 0.6f, true}, Case{Core::ComparisonOperator::Exactly, 0.7f, false}}) {
    Core::ModifierCondition condition;
    condition.comparisons = {
        Compare(Core::ComparisonSubject::FriendlyShipClassRatio, ShipClass::Raider, c.op, c.value)};
    // Starts at the opposite of the expected answer, so a TryEvaluate that left met untouched
    // would fail.
    bool met = !c.met;
    EXPECT_TRUE(CaptainBonuses::TryEvaluate(condition, Mixed, met));
    EXPECT_EQ(met, c.met) << static_cast<int>(c.op) << " " << c.value;
  }
  // A condition with no trigger and no comparisons can be judged and is met, again from a starting
  // value of false.
  bool met = false;
  EXPECT_TRUE(CaptainBonuses::TryEvaluate(Core::ModifierCondition::None(), Mixed, met));
  EXPECT_TRUE(met);
}

TEST(CaptainBonusesTest, NonFiniteAuthoredValuesAddNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  SnapshotData data;
  // The infinite value sits on a window and the NaN on a plain passive, so both lists that Add can
  // fill are covered.
  Core::CaptainPassiveData window = Passive("window", ModifierTarget::UnitAttack, inf, inf);
  window.window.isWindow = true;
  data.AddCaptain("CAP_B01", {Passive("nan", ModifierTarget::UnitAttack, nan, nan), window,
                              Passive("fine", ModifierTarget::UnitDefense, 0.1, 0.1)});
  const CaptainBonuses bonuses = CaptainBonuses::Resolve("CAP_B01", &data.database, &data.roster, Mixed);
  EXPECT_TRUE(bonuses.Windows().empty());
  // The valid passive comes last and must still arrive, which shows that a bad value skips only
  // itself.
  ASSERT_EQ(bonuses.Entries().size(), 1u);
  EXPECT_EQ(bonuses.Entries()[0].Target, ModifierTarget::UnitDefense);
}

// What a battle snapshot reads of a captain: the core stats, robot health, damage reduction and
// losses; any window.
bool ActsInBattle(const Core::CaptainPassiveData& passive) {
  switch (passive.target) {
    case ModifierTarget::UnitAttack:
    case ModifierTarget::UnitDefense:
    case ModifierTarget::UnitHealth:
    case ModifierTarget::RobotHealth:
    case ModifierTarget::DamageReduction:
    case ModifierTarget::PermanentLossRate:
    case ModifierTarget::LossMitigation:
      return true;
    default:
      // A window acts in battle whatever its target, so a target not listed above still counts
      // when the passive is one.
      return passive.window.isWindow;
  }
}

// Every shipped captain's unique passive acts in battle: its maximum for a fleet of the mix it
// asks for, its minimum for any other; and every passive of battle is paid for some fleet, so
// that nothing a captain offers in battle is left unpaid.
TEST(CaptainBonusesTest, EveryShippedUniqueAndConditionalPassiveActsInBattle) {
  const std::shared_ptr<const Core::GameDatabase> database = Testing::ShippedDatabase();
  // Stops the test here, since the database is dereferenced next.
  ASSERT_NE(database, nullptr);
  // One fleet of each single class and one even mix, so a class share is 0, 1 or a third in these
  // fleets.
  const FleetComposition fleets[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(database->Captains().empty());
  for (const Core::CaptainDefinition* captain : database->Captains()) {
    SCOPED_TRACE(captain->id);
    // Has to be an assertion that ends the test, because the unique passive is dereferenced on the
    // next line.
    ASSERT_TRUE(captain->uniquePassive && captain->uniquePassive->IsAuthored());
    const Core::CaptainPassiveData& unique = *captain->uniquePassive;
    EXPECT_TRUE(ActsInBattle(unique)) << unique.id;
    EXPECT_TRUE(unique.IsConditional()) << unique.id;
    // Add drops a zero, so a minimum of 0 would leave no entry for an unmet fleet and break the
    // count of one below.
    EXPECT_GT(unique.minValue, 0.0) << unique.id;
    // With no ability levels the unique passive is all the captain adds.
    Core::CaptainRosterSaveData untrained;
    Core::CaptainSaveData record;
    record.CaptainId = captain->id;
    // Rank caps the ability level, so rank 5 lets the level of 5 set further down count in full.
    record.Rank = 5;
    untrained.Owned.push_back(record);
    int metBy = 0;
    for (const FleetComposition& fleet : fleets) {
      bool met = false;
      ASSERT_TRUE(CaptainBonuses::TryEvaluate(unique.condition, fleet, met)) << unique.id;
      metBy += met ? 1 : 0;
      const CaptainBonuses bonuses = CaptainBonuses::Resolve(captain->id, database.get(), &untrained, fleet);
      // Exactly one entry also means the unique passive is not a window, which would have gone to
      // the other list.
      ASSERT_EQ(bonuses.Entries().size(), 1u) << unique.id;
      EXPECT_EQ(bonuses.Entries()[0].Target, unique.target);
      EXPECT_DOUBLE_EQ(bonuses.Entries()[0].Value, met ? unique.maxValue : unique.minValue);
    }
    // A condition that none of the four fleets meets would mean that the maximum is not reached in
    // any of them.
    EXPECT_GE(metBy, 1) << unique.id << " asks for a fleet no mix makes";

    for (size_t i = 0; i < captain->passives.size(); ++i) {
      const std::optional<Core::CaptainPassiveData>& passive = captain->passives[i];
      if (!passive || !passive->IsAuthored()) continue;
      // A passive that speaks of battle (its condition, its window or its target) must be paid there.
      const Core::ModifierCondition& condition = passive->condition;
      const bool ofBattle = ActsInBattle(*passive) || condition.context == Core::ModifierContext::Combat ||
                            condition.trigger != Core::ModifierTrigger::None || !condition.comparisons.empty();
      // Passives with no tie to battle, such as a plain production bonus, are left out of the
      // check.
      if (!ofBattle) continue;
      EXPECT_TRUE(ActsInBattle(*passive)) << passive->id << " changes nothing a battle reads";
      Core::CaptainRosterSaveData trained = untrained;
      // Trains one passive at a time and holds the rest at 0, so anything beyond the unique
      // passive's entry comes from passive i.
      trained.Owned[0].PassiveAbilityLevels.assign(captain->passives.size(), 0);
      trained.Owned[0].PassiveAbilityLevels[i] = 5;
      int paidFor = 0;
      for (const FleetComposition& fleet : fleets) {
        const CaptainBonuses bonuses = CaptainBonuses::Resolve(captain->id, database.get(), &trained, fleet);
        // The sum is compared before the conditional applies, so a fleet adds 1 when it has more
        // than one bonus. The first bonus is the unique passive's own.
        paidFor += bonuses.Entries().size() + bonuses.Windows().size() > 1 ? 1 : 0;
      }
      // One fleet is enough, because a conditional passive may rightly pay nothing for the other
      // mixes.
      EXPECT_GE(paidFor, 1) << passive->id << " is paid for no fleet";
    }
  }
}

TEST(CaptainBonusesTest, LevelMultiplierRisesToOnePointTwoAtFifty) {
  struct Case {
    int level;
    double value;
  };
  // Level 2 is the first of 49 equal steps towards 1.2. Levels -3 and 80 check that the curve is
  // flat below its start and beyond level 50.
  for (const Case& c : {Case{-3, 1.0}, Case{1, 1.0}, Case{2, 1.0 + 0.2 / 49}, Case{25, 1.0 + 24 * 0.2 / 49},
                        Case{50, 1.2}, Case{80, 1.2}})
    EXPECT_NEAR(CaptainBonuses::LevelMultiplier(c.level), c.value, 1e-12) << c.level;
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
