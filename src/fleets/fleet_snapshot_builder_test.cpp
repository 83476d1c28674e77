/*
 * Checks how a colony fleet is resolved into a battle snapshot: which fleets are refused and with
 * what text, how lines merge into groups, and how tier passives, colony modifiers, captain bonuses
 * and windows change the numbers. A test first puts its modifiers or captains into the shared
 * SnapshotData and then builds, because the builder is handed pointers into that data. Successful
 * builds go through the fixture's Build, which also runs the battle's validation on the result,
 * while refusals call the builder directly. Expected values are mostly written as base value times
 * factors, so a failing line shows which effect was expected to take part.
 */
#include "fleets/fleet_snapshot_builder.h"

#include <gtest/gtest.h>

#include <limits>

#include "captains/captain_growth.h"
#include "engine/core/argument_error.h"
#include "fleets/captain_bonuses.h"
#include "fleets/snapshot_test_support.h"

namespace QuarnHalvane::Fleets {
namespace {

using Core::ModifierOperation;
using Core::ModifierTarget;
using Core::ProductionModifier;
using Core::ShipClass;

// GoogleTest creates a new fixture for each test, so modifiers and captains added in one test do
// not reach the next. A loop inside one test shares the same data and has to clear it between
// cases.
class FleetSnapshotBuilderTest : public ::testing::Test {
 protected:
  // Null captains leave the fleet's assigned captain in force, and null ids let the snapshot's
  // captain ids come from that captain too. The result is empty when the build fails, so callers
  // assert on it before they read groups.
  std::optional<Combat::FleetSnapshot> Build(const Core::ActiveFleetSaveData& fleet,
                                             const ICaptainBonuses* captains = nullptr,
                                             const std::vector<std::string>* ids = nullptr, bool defending = false) {
    // The builder lives only for this call and points into the fixture's data, so modifiers added
    // between two calls count in the second.
    const FleetSnapshotBuilder builder(&data.database, &data.modifiers, &data.roster, defending);
    std::optional<Combat::FleetSnapshot> snapshot;
    std::optional<std::string> error;
    const bool built = builder.TryBuild(&fleet, "player:local", BattleTime, captains, ids, snapshot, error);
    // The return value, the snapshot and the error have to agree: success gives a snapshot and no
    // error, failure gives an error and no snapshot. The error text is printed when a build fails
    // without one being expected to.
    EXPECT_EQ(built, snapshot.has_value());
    EXPECT_EQ(built, !error.has_value()) << error.value_or("");
    if (snapshot) {
      // Validation runs on each snapshot built here, so a test about one number also catches any
      // other value that a battle would refuse.
      EXPECT_NO_THROW(snapshot->Validate());
    }
    return snapshot;
  }

  // The multiplier is written as a factor, so 1.2 stands for +20 % and 1.0 changes nothing. The
  // default scope is empty, which does not narrow the modifier to a ship class.
  void AddModifier(ModifierTarget target, float multiplier, ModifierOperation operation = ModifierOperation::Additive,
                   Core::ModifierScope scope = {}) {
    // The running count keeps the source names apart: the first modifier is test:0, the second
    // test:1. After a Clear the numbering starts again, which is harmless because the earlier ones
    // are gone.
    data.modifiers.Add(ProductionModifier::Permanent("test:" + std::to_string(data.modifiers.Count()), multiplier,
                                                     target, "", operation, std::move(scope)));
  }

  // Declared in the fixture so that it outlives the builders and the snapshots made from it within
  // a test.
  SnapshotData data;
};

// Covers the refusals and their precedence. The texts are compared in full, so a changed wording
// in the builder has to be changed here as well.
TEST_F(FleetSnapshotBuilderTest, FailuresAreTheirTextsInOrderAndBuildNothing) {
  struct Case {
    const char* name;
    std::vector<Core::FleetInventoryEntry> lines;
    const char* error;
  };
  // Each line is unit id, tier and count. The zero-count cases fix the order of the checks: an
  // unknown unit is refused even at count 0, but Unit_Hollow at count 0 is skipped before its
  // missing health matters, and the fleet then fails for having no ships. With two bad lines, the
  // earlier one decides the text.
  const std::vector<Case> cases = {
      {"no lines", {}, "The fleet is empty."},
      {"no unit", {{std::nullopt, 1, 3}}, "The fleet holds a line with no unit."},
      {"empty unit", {{"", 1, 3}}, "The fleet holds a line with no unit."},
      {"unknown at count 0",
       {{"Unit_Raider", 1, 2}, {"Unit_Nowhere", 1, 0}},
       "'Unit_Nowhere' is not a unit this build ships."},
      {"tier 0", {{"Unit_Raider", 0, 2}}, "'Unit_Raider' has no tier 0."},
      {"tier 11", {{"Unit_Guardian", 11, 2}}, "'Unit_Guardian' has no tier 11."},
      {"negative", {{"Unit_Raider", 2, -1}}, "'Unit_Raider' at tier 2 has a negative count."},
      {"no health", {{"Unit_Hollow", 1, 1}}, "'Unit_Hollow' at tier 1 has no health and cannot be put in a battle."},
      {"first failing line wins",
       {{"Unit_Raider", 3, -1}, {"Unit_Nowhere", 1, 1}},
       "'Unit_Raider' at tier 3 has a negative count."},
      {"robots only", {{"Unit_Robot", 1, 5}}, "The fleet has no ships. Robots cannot sail on their own."},
      {"only empty lines",
       {{"Unit_Raider", 1, 0}, {"Unit_Hollow", 1, 0}},
       "The fleet has no ships. Robots cannot sail on their own."},
  };
  const FleetSnapshotBuilder builder(&data.database, &data.modifiers, &data.roster, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Core::ActiveFleetSaveData fleet = SnapshotData::Fleet(c.lines);
    // Starts with a filled snapshot on purpose, so the check below proves that a failed build
    // empties the caller's variable and does not merely leave it untouched.
    std::optional<Combat::FleetSnapshot> snapshot = Combat::FleetSnapshot{};
    std::optional<std::string> error;
    EXPECT_FALSE(builder.TryBuild(&fleet, "player:local", BattleTime, snapshot, error));
    EXPECT_EQ(error.value_or(""), c.error);
    EXPECT_FALSE(snapshot.has_value());
  }

  std::optional<Combat::FleetSnapshot> snapshot;
  std::optional<std::string> error;
  // A null fleet gives the same text as a fleet without lines.
  EXPECT_FALSE(builder.TryBuild(nullptr, "player:local", BattleTime, snapshot, error));
  EXPECT_EQ(error.value_or(""), "The fleet is empty.");
  // A missing database is an ordinary failure with a text, found when building. A missing modifier
  // service is a programming error and already throws in the constructor.
  const FleetSnapshotBuilder blind(nullptr, &data.modifiers, &data.roster, false);
  const Core::ActiveFleetSaveData fleet = SnapshotData::Fleet({{"Unit_Raider", 1, 1}});
  EXPECT_FALSE(blind.TryBuild(&fleet, "player:local", BattleTime, snapshot, error));
  EXPECT_EQ(error.value_or(""), "No unit database, so nothing can be resolved.");
  EXPECT_THROW(FleetSnapshotBuilder(&data.database, nullptr, &data.roster, false), Engine::ArgumentNullError);
}

// Groups are keyed by unit and tier and keep the order in which each pair first appears. Raider
// tier 1 sums 2 + 5 = 7 and stays first, while tier 2 becomes a group of its own. The Warship line
// with count 0 adds nothing to the existing 1.
TEST_F(FleetSnapshotBuilderTest, LinesOfOneUnitAndTierMergeAndRobotsFoldIntoOnePool) {
  AddModifier(ModifierTarget::RobotHealth, 1.5f, ModifierOperation::Multiplicative);
  const std::optional<Combat::FleetSnapshot> snapshot = Build(SnapshotData::Fleet({{"Unit_Raider", 1, 2},
                                                                                   {"Unit_Robot", 2, 3},
                                                                                   {"Unit_Warship", 1, 1},
                                                                                   {"Unit_Raider", 2, 4},
                                                                                   {"Unit_Raider", 1, 5},
                                                                                   {"Unit_Drone", 1, 1},
                                                                                   {"Unit_Warship", 1, 0}}));
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->OwnerId, "player:local");
  ASSERT_EQ(snapshot->Groups.size(), 3u);
  struct Expected {
    const char* unit;
    int tier;
    int count;
    double attack;
    double health;
  };
  // Attack and health scale with the tier here, so tier 2 has 20 and 200 where tier 1 has 10 and
  // 100. They are values per ship: the count of 7 does not multiply them.
  const Expected expected[] = {
      {"Unit_Raider", 1, 7, 10, 100}, {"Unit_Warship", 1, 1, 10, 100}, {"Unit_Raider", 2, 4, 20, 200}};
  for (size_t i = 0; i < 3; ++i) {
    const Combat::ShipGroupSnapshot& group = snapshot->Groups[i];
    EXPECT_EQ(group.UnitId, expected[i].unit);
    EXPECT_EQ(group.Tier, expected[i].tier);
    EXPECT_EQ(group.Count, expected[i].count);
    EXPECT_DOUBLE_EQ(group.Attack, expected[i].attack);
    EXPECT_DOUBLE_EQ(group.Health, expected[i].health);
    EXPECT_DOUBLE_EQ(group.AttackIntervalSeconds, 2.0);
  }
  EXPECT_DOUBLE_EQ(snapshot->Groups[1].Tonnage, 3.0);
  ASSERT_TRUE(snapshot->Robots);
  const Combat::RobotPoolSnapshot& robots = *snapshot->Robots;
  EXPECT_EQ(robots.Count, 4);
  // The pool holds the average per robot, weighted by count. Three tier 2 robots and one drone
  // give (60 + 10) / 4 = 17.5 attack and (30 + 5) / 4 = 8.75 defence. Health is (600 + 100) × 1.5
  // / 4 = 262.5, with the RobotHealth modifier applied.
  EXPECT_DOUBLE_EQ(robots.Attack, (20.0 * 3 + 10) / 4);
  EXPECT_DOUBLE_EQ(robots.Defense, (10.0 * 3 + 5) / 4);
  EXPECT_DOUBLE_EQ(robots.Health, (200.0 * 3 + 100) * 1.5 / 4);
  // The last robot line gives the pool its interval and tonnage.
  EXPECT_DOUBLE_EQ(robots.AttackIntervalSeconds, 4.0);
  // A robot line with count 0 must leave the pool unset, since an average over no robots would
  // divide by zero.
  EXPECT_FALSE(Build(SnapshotData::Fleet({{"Unit_Raider", 1, 1}, {"Unit_Robot", 1, 0}}))->Robots);
}

// Runs without modifiers or captain, so a difference from the plain tier values can come only from
// the class passives.
TEST_F(FleetSnapshotBuilderTest, TheWarshipClassesGetTheirTierPassives) {
  struct Case {
    const char* unit;
    int tier;
    double attack;
    double defense;
    double health;
    double interval;
  };
  // The plain values are 10 attack, 5 defence and 100 health per tier, with an interval of 2
  // seconds. Pairs of neighbouring tiers pin down where a passive starts: Guardian health is plain
  // at tier 6 and × 1.2 at tier 7, Warship attack is plain at 3 and × 1.02 at 4. A speed bonus
  // divides the interval, so 2 / 1.05 is about 1.905 seconds. The Hauler shows a class that stays
  // plain even at tier 10.
  const Case cases[] = {
      {"Unit_Guardian", 10, 100, 50 * 1.05, 1000 * 1.2, 2},
      {"Unit_Guardian", 7, 70, 35, 700 * 1.2, 2},
      {"Unit_Guardian", 6, 60, 30, 600, 2},
      {"Unit_Raider", 7, 70, 35, 700, 2 / 1.05},
      {"Unit_Raider", 10, 100 * 1.02, 50, 1000, 2 / 1.05},
      {"Unit_Warship", 3, 30, 15, 300, 2},
      {"Unit_Warship", 4, 40 * 1.02, 20, 400, 2},
      {"Unit_Warship", 10, 100 * 1.06, 50, 1000, 2 / 1.05},
      {"Unit_Hauler", 10, 100, 50, 1000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit << " T" << c.tier);
    const std::optional<Combat::FleetSnapshot> snapshot = Build(SnapshotData::Fleet({{c.unit, c.tier, 1}}));
    ASSERT_TRUE(snapshot);
    const Combat::ShipGroupSnapshot& group = snapshot->Groups[0];
    EXPECT_DOUBLE_EQ(group.Attack, c.attack);
    EXPECT_DOUBLE_EQ(group.Defense, c.defense);
    EXPECT_DOUBLE_EQ(group.Health, c.health);
    EXPECT_DOUBLE_EQ(group.AttackIntervalSeconds, c.interval);
  }
}

// The cap applies to the captain's combined effect on a core stat, stat multiplier and share
// together. The colony's modifiers are multiplied in separately and do not use up any of that
// room.
TEST_F(FleetSnapshotBuilderTest, TheCaptainsCoreStatEffectIsCappedAtAQuarterAndOtherTargetsAreNot) {
  AddModifier(ModifierTarget::UnitAttack, 1.2f);
  AddModifier(ModifierTarget::AttackSpeed, 1.25f, ModifierOperation::Multiplicative);
  // The first argument multiplies the stats in general; the list adds shares for single targets.
  // The health share of -0.5 is scoped to Warships, so the Raider's health must stay at 100 × 1.2.
  const CaptainBonuses captain(1.2,
                               {{ModifierTarget::UnitAttack, {}, 0.1},
                                {ModifierTarget::UnitHealth, ClassScope(ShipClass::Warship), -0.5},
                                {ModifierTarget::RobotHealth, {}, 1.0}},
                               {});
  const std::optional<Combat::FleetSnapshot> snapshot =
      Build(SnapshotData::Fleet({{"Unit_Raider", 1, 1}, {"Unit_Warship", 1, 1}, {"Unit_Robot", 1, 2}}), &captain);
  ASSERT_TRUE(snapshot);
  const Combat::ShipGroupSnapshot& raider = snapshot->Groups[0];
  // 1.2 × 1.1 would be 1.32; the colony's own +20 % stands beside it.
  EXPECT_NEAR(raider.Attack, 10 * 1.2 * 1.25, 1e-5);
  EXPECT_DOUBLE_EQ(raider.Defense, 5 * 1.2);
  EXPECT_DOUBLE_EQ(raider.Health, 100 * 1.2);
  // Attack speed shortens the interval: 2 / 1.25 = 1.6 seconds.
  EXPECT_DOUBLE_EQ(raider.AttackIntervalSeconds, 2 / 1.25);
  // The cap limits only the upper side, so a captain's penalty goes through in full: 100 × 1.2 ×
  // 0.5 = 60.
  EXPECT_DOUBLE_EQ(snapshot->Groups[1].Health, 100 * 1.2 * 0.5);
  // RobotHealth is not a core stat: the captain doubles it in full.
  EXPECT_DOUBLE_EQ(snapshot->Robots->Health, 100 * 1.2 * 2);
}

// Colony and captain shares are added first and bounded afterwards, so the limits hold for the sum
// and not for each source.
TEST_F(FleetSnapshotBuilderTest, ReductionsAndFleetSharesStayWithinTheirBounds) {
  struct Case {
    const char* name;
    float damageReduction;
    double captainDamageReduction;
    float permanentLoss;
    double captainLossMitigation;
    float rally;
    float formation;
    float morale;
    double expectDamageReduction;
    double expectPermanentLoss;
    double expectRally;
    double expectFormation;
    double expectMorale;
  };
  // In the first row damage reduction is 0.1 + 0.05 = 0.15 and permanent loss 0.2 + 0.2 + 0.1 =
  // 0.5. In the second row 0.25 + 0.2 = 0.45 is cut to 0.3 and 0.8 + 0.8 + 0.6 = 2.2 to 1, while
  // rally and formation stop at 0.1 and morale at 0.2. The last row shows that a negative captain
  // share ends at 0 and never makes a fleet take more than its normal damage or losses.
  const Case cases[] = {
      {"within", 1.1f, 0.05, 1.2f, 0.1, 1.05f, 1.02f, 1.1f, 0.15, 0.5, 0.05, 0.02, 0.1},
      {"capped", 1.25f, 0.2, 1.8f, 0.6, 1.25f, 1.5f, 1.5f, 0.3, 1.0, 0.1, 0.1, 0.2},
      {"captain below zero", 1.0f, -0.4, 1.0f, -2.0, 1.0f, 1.0f, 1.0f, 0.0, 0.0, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the modifiers of the previous case would still count and raise the sums of the
    // next.
    data.modifiers.Clear();
    AddModifier(ModifierTarget::DamageReduction, c.damageReduction);
    // Two colony targets feed the same result, PermanentLossReduction, and both get the same value
    // here, so the share counts twice in the expected sum.
    AddModifier(ModifierTarget::PermanentLossRate, c.permanentLoss);
    AddModifier(ModifierTarget::LossMitigation, c.permanentLoss);
    AddModifier(ModifierTarget::RallyDamage, c.rally);
    AddModifier(ModifierTarget::FormationEfficiency, c.formation);
    AddModifier(ModifierTarget::MoraleLossSaving, c.morale);
    const CaptainBonuses captain(1.0,
                                 {{ModifierTarget::DamageReduction, {}, c.captainDamageReduction},
                                  {ModifierTarget::LossMitigation, {}, c.captainLossMitigation}},
                                 {});
    const std::optional<Combat::FleetSnapshot> snapshot = Build(SnapshotData::Fleet({{"Unit_Raider", 1, 1}}), &captain);
    ASSERT_TRUE(snapshot);
    EXPECT_NEAR(snapshot->Groups[0].DamageReduction, c.expectDamageReduction, 1e-6);
    EXPECT_NEAR(snapshot->Groups[0].PermanentLossReduction, c.expectPermanentLoss, 1e-6);
    EXPECT_DOUBLE_EQ(snapshot->RallyDamageBonus, c.expectRally);
    EXPECT_DOUBLE_EQ(snapshot->FormationEfficiency, c.expectFormation);
    EXPECT_DOUBLE_EQ(snapshot->MoraleLossSaving, c.expectMorale);
  }
}

// Bonuses of an authored passive or a garrison that went wrong: nothing of them may reach a battle.
class NotANumberBonuses final : public ICaptainBonuses {
 public:
  // The window itself is well formed and only its threshold is infinite, so the test can tell a
  // repaired window from a dropped one.
  NotANumberBonuses() {
    Core::CaptainWindowData shape;
    shape.isWindow = true;
    shape.threshold = std::numeric_limits<double>::infinity();
    windows.push_back({{}, shape, 0.2});
  }
  double StatMultiplier() const override { return std::numeric_limits<double>::quiet_NaN(); }
  const std::vector<CaptainPendingWindow>& Windows() const override { return windows; }
  // Infinity here and NaN in the other two, so that both kinds of non-finite number are covered.
  double Multiplier(ModifierTarget, const Core::ModifierQuery&) const override {
    return std::numeric_limits<double>::infinity();
  }
  double Share(ModifierTarget, const Core::ModifierQuery&) const override {
    return std::numeric_limits<double>::quiet_NaN();
  }

 private:
  std::vector<CaptainPendingWindow> windows;
};

// Neutral means 1 for a multiplier and 0 for a share, so the group must come out with the plain
// tier 1 values.
TEST_F(FleetSnapshotBuilderTest, ValuesThatAreNotNumbersReadAsNeutral) {
  // An attack speed of zero would make the interval 2 / 0, which is infinite. The interval has to
  // stay at 2 instead.
  AddModifier(ModifierTarget::AttackSpeed, 0.0f, ModifierOperation::Multiplicative);
  const NotANumberBonuses captain;
  const std::optional<Combat::FleetSnapshot> snapshot =
      Build(SnapshotData::Fleet({{"Unit_Raider", 1, 2}, {"Unit_Robot", 1, 2}}), &captain);
  ASSERT_TRUE(snapshot);
  const Combat::ShipGroupSnapshot& group = snapshot->Groups[0];
  EXPECT_DOUBLE_EQ(group.Attack, 10);
  EXPECT_DOUBLE_EQ(group.Health, 100);
  EXPECT_DOUBLE_EQ(group.AttackIntervalSeconds, 2);
  EXPECT_DOUBLE_EQ(group.DamageReduction, 0);
  EXPECT_DOUBLE_EQ(group.PermanentLossReduction, 0);
  EXPECT_DOUBLE_EQ(snapshot->Robots->Health, 100);
  // The window is kept with its threshold read as 0, not removed.
  ASSERT_EQ(snapshot->Windows.size(), 1u);
  EXPECT_DOUBLE_EQ(snapshot->Windows[0].Threshold, 0);
}

// The same fleet is built twice under the same modifier, and only the defending flag differs.
// ColonyDefense must raise defence for ships and robots at home, leave attack alone, and do
// nothing for a fleet that is away.
TEST_F(FleetSnapshotBuilderTest, ADefendingColonyReadsTheColonysUnitDefence) {
  AddModifier(ModifierTarget::ColonyDefense, 1.5f);
  const Core::ActiveFleetSaveData fleet = SnapshotData::Fleet({{"Unit_Guardian", 1, 1}, {"Unit_Robot", 1, 1}});
  const std::optional<Combat::FleetSnapshot> away = Build(fleet);
  const std::optional<Combat::FleetSnapshot> home = Build(fleet, nullptr, nullptr, true);
  ASSERT_TRUE(away && home);
  EXPECT_DOUBLE_EQ(away->Groups[0].Defense, 5);
  EXPECT_GT(home->Groups[0].Defense, 5);
  EXPECT_DOUBLE_EQ(home->Groups[0].Attack, away->Groups[0].Attack);
  EXPECT_GT(home->Robots->Defense, away->Robots->Defense);
}

// A window without scope becomes one entry for the whole fleet. A scoped one becomes an entry for
// each matching group, and one that matches no group disappears.
TEST_F(FleetSnapshotBuilderTest, WindowsAreLaidOntoTheGroupsTheirScopeMatches) {
  Core::CaptainWindowData shape;
  shape.isWindow = true;
  shape.effect = Combat::WindowEffect::AttackFactor;
  const CaptainBonuses captain(1.0, {},
                               {{{}, shape, 1.3},
                                {ClassScope(ShipClass::Raider), shape, 1.2},
                                {ClassScope(ShipClass::Guardian), shape, 1.1},
                                {ClassScope(ShipClass::Warship, 5, 10), shape, 1.4}});
  const std::optional<Combat::FleetSnapshot> snapshot =
      Build(SnapshotData::Fleet({{"Unit_Raider", 1, 1}, {"Unit_Warship", 2, 1}, {"Unit_Raider", 3, 1}}), &captain);
  ASSERT_TRUE(snapshot);
  struct Expected {
    int subject;
    double value;
  };
  // Group -1 stands for the whole fleet. The Raider window is laid onto groups 0 and 2. The
  // Guardian window finds no such ship, and the Warship window asks for tiers 5 to 10 while the
  // fleet's Warship is tier 2, so neither leaves an entry.
  const std::vector<Expected> expected = {{-1, 1.3}, {0, 1.2}, {2, 1.2}};
  ASSERT_EQ(snapshot->Windows.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(snapshot->Windows[i].SubjectGroup, expected[i].subject);
    EXPECT_EQ(snapshot->Windows[i].ConditionGroup, -1);
    EXPECT_DOUBLE_EQ(snapshot->Windows[i].Value, expected[i].value);
  }
  EXPECT_TRUE(Build(SnapshotData::Fleet({{"Unit_Raider", 1, 1}}))->Windows.empty());
}

// Walks through three sources of captains: the fleet's own, a legacy one, and ids given by the
// caller.
TEST_F(FleetSnapshotBuilderTest, TheFleetsCaptainIsResolvedAndItsGrowthRecorded) {
  data.AddCaptain("CAP_P05", {Passive("mark", ModifierTarget::UnitAttack, 0.1, 0.1)}, 30, 3);
  // A legacy captain of an old save: owned and in the game data, but outside the catalogue.
  data.AddCaptain("CAP_OLD", {Passive("mark", ModifierTarget::UnitAttack, 0.1, 0.1)}, 30, 3);
  const std::optional<Combat::FleetSnapshot> own = Build(SnapshotData::Fleet({{"Unit_Raider", 1, 1}}, "CAP_P05"));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->CaptainIds, (std::vector<std::string>{"CAP_P05"}));
  // The growth share joins the stat multiplier, and the passive's 0.1 multiplies on top. The
  // expectation repeats the 1.25 cap, so it holds even if the growth formula yields a larger
  // share.
  EXPECT_NEAR(own->Groups[0].Attack,
              10 * std::min(1.25, (1 + Captains::CaptainGrowth::FleetShare("CAP_P05", 30, 3)) * 1.1), 1e-9);
  ASSERT_EQ(own->CaptainGrowth.size(), 1u);
  const Combat::CaptainGrowthSnapshot& growth = own->CaptainGrowth[0];
  EXPECT_EQ(growth.CaptainId, "CAP_P05");
  EXPECT_EQ(growth.Category, static_cast<int>(Captains::CaptainGrowth::Category("CAP_P05")));
  EXPECT_EQ(growth.Level, 30);
  EXPECT_EQ(growth.Stars, 3);
  EXPECT_EQ(growth.FormulaVersion, 1);

  std::optional<Combat::FleetSnapshot> legacy;
  EXPECT_NO_THROW(legacy = Build(SnapshotData::Fleet({{"Unit_Raider", 1, 1}}, "CAP_OLD")));
  ASSERT_TRUE(legacy);
  EXPECT_EQ(legacy->CaptainIds, (std::vector<std::string>{"CAP_OLD"}));
  EXPECT_TRUE(legacy->CaptainGrowth.empty());
  // The legacy captain's passive still works, 10 × 1.1 = 11, but no growth share is added.
  EXPECT_DOUBLE_EQ(legacy->Groups[0].Attack, 11);

  // Given ids stand for the snapshot's captains, in their order, the legacy one adding no growth.
  const std::vector<std::string> ids = {"CAP_OLD", "CAP_P05", "CAP_NOWHERE"};
  // The fleet still has CAP_P05 assigned, yet the given empty bonuses win and attack stays at 10.
  // Bonuses and ids are independent: growth is recorded for CAP_P05 although its bonuses are not
  // applied, and an unknown id is kept in the list without growth.
  const std::optional<Combat::FleetSnapshot> given =
      Build(SnapshotData::Fleet({{"Unit_Raider", 1, 1}}, "CAP_P05"), &CaptainBonuses::None(), &ids);
  ASSERT_TRUE(given);
  EXPECT_EQ(given->CaptainIds, ids);
  EXPECT_DOUBLE_EQ(given->Groups[0].Attack, 10);
  ASSERT_EQ(given->CaptainGrowth.size(), 1u);
  EXPECT_EQ(given->CaptainGrowth[0].CaptainId, "CAP_P05");

  EXPECT_TRUE(Build(SnapshotData::Fleet({{"Unit_Raider", 1, 1}}))->CaptainIds.empty());
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
