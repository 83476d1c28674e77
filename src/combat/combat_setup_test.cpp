/*
 * Checks that a bad battle setup is refused with the right error and that values on the edge of a
 * limit pass. A table holds one small change per case; the parameterised test applies it to a
 * fresh SimpleSetup, runs the simulator and compares the error's type, message and member name.
 * Plain tests then cover accepted boundaries, the default rules and the numbers CombatRules
 * derives from its fields.
 */
#include "combat/combat_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "combat/combat_errors.h"
#include "combat/combat_simulator.h"
#include "combat/combat_test_support.h"

namespace QuarnHalvane::Combat {
namespace {

using namespace Testing;

// Stands for the concrete error class a case expects, which the test checks with dynamic_cast.
enum class Kind { Missing, OutOfRange, Invalid };

struct ValidationCase {
  const char* name;
  // Changes a valid setup in place. It should break a single rule, since validation stops at the
  // first one it finds.
  std::function<void(CombatSetup&)> breakIt;
  Kind kind;
  const char* message;  // null for kinds without a message of their own
  // The name the error reports. It is not always a field: shared range checks report "value", and
  // the rally length checks report an empty name.
  const char* member;
};

// NaN makes every ordered comparison false, so a check written as "value <= 0" would let it
// through. Infinity passes "value > 0" and needs a finiteness check.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Needs an attacker with at least one group, so a case must call it before removing either.
ShipGroupSnapshot& G(CombatSetup& s) { return s.Attacker->Groups[0]; }

RobotPoolSnapshot Robots(int count, double interval) {
  RobotPoolSnapshot pool;
  pool.Count = count;
  pool.AttackIntervalSeconds = interval;
  return pool;
}

// No formation list and an empty one are different inputs: nullopt leaves the list out, while an
// empty vector is a list whose length must match the groups.
RallyDamageBonuses Rally(std::vector<double> groups, std::optional<std::vector<double>> formation, double robots = 0) {
  RallyDamageBonuses rally;
  rally.Groups = std::move(groups);
  rally.FormationGroups = std::move(formation);
  rally.Robots = robots;
  return rally;
}

// T is deduced from both arguments, and they must agree exactly. That is why a double member is
// given 0.0 and not 0, and a vector member an explicit std::vector<double>.
template <typename T>
CombatRules With(T CombatRules::*member, T value) {
  CombatRules rules;
  rules.*member = std::move(value);
  return rules;
}

CombatWindow NanWindow() {
  CombatWindow window;
  window.Value = std::numeric_limits<double>::quiet_NaN();
  return window;
}

// Several cases sit right beside a limit, such as 0.2000001 for a morale saving that may reach
// 0.2, so moving a limit in the code shows up here. The name also becomes part of the test's name.
const ValidationCase kCases[] = {
    {"no attacker", [](CombatSetup& s) { s.Attacker.reset(); }, Kind::Missing, nullptr, "Attacker"},
    {"no defender", [](CombatSetup& s) { s.Defender.reset(); }, Kind::Missing, nullptr, "Defender"},
    {"no groups", [](CombatSetup& s) { s.Attacker->Groups.clear(); }, Kind::Invalid,
     "A fleet needs at least one group.", "Groups"},
    {"morale saving above 0.2", [](CombatSetup& s) { s.Attacker->MoraleLossSaving = 0.2000001; }, Kind::OutOfRange,
     nullptr, "MoraleLossSaving"},
    {"morale saving NaN", [](CombatSetup& s) { s.Defender->MoraleLossSaving = kNaN; }, Kind::OutOfRange, nullptr,
     "MoraleLossSaving"},
    {"negative count", [](CombatSetup& s) { G(s).Count = -1; }, Kind::Invalid, "Group count cannot be negative.",
     "Count"},
    {"loss reduction above 1", [](CombatSetup& s) { G(s).PermanentLossReduction = 1.5; }, Kind::Invalid,
     "Permanent loss reduction is a share between 0 and 1.", "PermanentLossReduction"},
    {"living group without health", [](CombatSetup& s) { G(s).Health = 0; }, Kind::Invalid,
     "A living group needs positive health.", "Health"},
    {"zero interval", [](CombatSetup& s) { G(s).AttackIntervalSeconds = 0; }, Kind::Invalid,
     "Attack interval must be positive or the group fires forever.", "AttackIntervalSeconds"},
    {"NaN interval", [](CombatSetup& s) { G(s).AttackIntervalSeconds = kNaN; }, Kind::Invalid,
     "Attack interval must be positive or the group fires forever.", "AttackIntervalSeconds"},
    {"damage reduction 1", [](CombatSetup& s) { G(s).DamageReduction = 1; }, Kind::Invalid,
     "Damage reduction must stay below 1.", "DamageReduction"},
    {"class Any", [](CombatSetup& s) { G(s).ShipClass = ShipClass::Any; }, Kind::Invalid,
     "A fighting group needs a real class; Any is a filter value.", "ShipClass"},
    {"infinite attack", [](CombatSetup& s) { G(s).Attack = kInf; }, Kind::Invalid,
     "Group values must be finite numbers.", "Attack"},
    {"NaN defence", [](CombatSetup& s) { G(s).Defense = kNaN; }, Kind::Invalid, "Group values must be finite numbers.",
     "Defense"},
    {"attack times count overflows", [](CombatSetup& s) { G(s).Attack = 1e308; }, Kind::Invalid,
     "Group values must be finite numbers.", "Attack"},
    {"fleet health overflows",
     [](CombatSetup& s) {
       // Each group is finite by itself, but 1.5e308 + 1.5e308 exceeds the largest double, about
       // 1.8e308. Only the check on the fleet's total can catch it.
       s.Attacker->Groups = {Group("a", ShipClass::Raider, 1, 1.5e308, 0),
                             Group("b", ShipClass::Raider, 1, 1.5e308, 0)};
     },
     Kind::Invalid, "A fleet's totals must be finite numbers.", "Groups"},
    {"rally bonus above 0.1", [](CombatSetup& s) { s.Attacker->RallyDamageBonus = 0.11; }, Kind::OutOfRange, nullptr,
     "value"},
    {"formation efficiency negative", [](CombatSetup& s) { s.Attacker->FormationEfficiency = -0.01; }, Kind::OutOfRange,
     nullptr, "value"},
    {"negative robots", [](CombatSetup& s) { s.Attacker->Robots = Robots(-1, 4); }, Kind::Invalid,
     "Robot count cannot be negative.", "Count"},
    {"robots without interval", [](CombatSetup& s) { s.Attacker->Robots = Robots(3, 0); }, Kind::Invalid,
     "Robot attack interval must be positive or the pool fires forever.", "AttackIntervalSeconds"},
    {"only an empty group", [](CombatSetup& s) { G(s).Count = 0; }, Kind::Invalid,
     "A fleet with no health cannot fight.", "Groups"},
    {"rally bonuses one short", [](CombatSetup& s) { s.RallyAttack = Rally({}, std::nullopt); }, Kind::Invalid,
     "Rally bonuses must match attacker group ownership.", ""},
    {"rally bonus entry out of range", [](CombatSetup& s) { s.RallyAttack = Rally({0.2}, std::nullopt); },
     Kind::OutOfRange, nullptr, "value"},
    {"formation bonuses of another length",
     [](CombatSetup& s) { s.RallyAttack = Rally({0.05}, std::vector<double>{}); }, Kind::Invalid,
     "Formation bonuses must match rally group ownership.", ""},
    {"turn length 0", [](CombatSetup& s) { s.Rules = With(&CombatRules::TurnLengthSeconds, 0.0); }, Kind::Invalid,
     "Turn length must be positive.", "TurnLengthSeconds"},
    {"turn length infinite", [](CombatSetup& s) { s.Rules = With(&CombatRules::TurnLengthSeconds, kInf); },
     Kind::Invalid, "Turn length must be positive.", "TurnLengthSeconds"},
    {"turn cap 0", [](CombatSetup& s) { s.Rules = With(&CombatRules::MaxTurns, 0); }, Kind::Invalid,
     "Turn cap must be positive.", "MaxTurns"},
    {"retreat ratio 1", [](CombatSetup& s) { s.Rules = With(&CombatRules::RetreatHealthRatio, 1.0); }, Kind::Invalid,
     "Retreat ratio must sit between 0 and 1.", "RetreatHealthRatio"},
    {"NaN retreat factor",
     [](CombatSetup& s) {
       // The first factor is valid, so the case fails only if the check goes on past the first
       // entry.
       s.Rules = With(&CombatRules::RetreatDamageFactors, std::vector<double>{0.5, kNaN});
     },
     Kind::Invalid, "Combat rules must be finite numbers.", "RetreatDamageFactors"},
    {"NaN advantage", [](CombatSetup& s) { s.Rules = With(&CombatRules::RpsAdvantage, kNaN); }, Kind::Invalid,
     "Combat rules must be finite numbers.", "RpsAdvantage"},
    {"NaN window value", [](CombatSetup& s) { s.Defender->Windows = {NanWindow()}; }, Kind::Invalid,
     "Window values must be finite numbers.", "Windows"},
};

class CombatSetupValidationTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(CombatSetupValidationTest, RaisesTheStatedErrorBeforeAnyBattle) {
  const ValidationCase& c = GetParam();
  CombatSetup setup = SimpleSetup();
  c.breakIt(setup);
  try {
    CombatSimulator::Run(setup);
    // FAIL records the failure and returns; it throws nothing, so the handler below does not see
    // it.
    FAIL() << "no error raised";
  } catch (const Engine::ArgumentError& error) {
    switch (c.kind) {
      case Kind::Missing:
        EXPECT_NE(dynamic_cast<const MissingArgumentError*>(&error), nullptr);
        break;
      case Kind::OutOfRange:
        EXPECT_NE(dynamic_cast<const ArgumentOutOfRangeError*>(&error), nullptr);
        break;
      case Kind::Invalid:
        // An ASSERT, so a wrong type ends the test here. Only this branch may read c.message,
        // which is null for the other kinds.
        ASSERT_NE(dynamic_cast<const InvalidArgumentError*>(&error), nullptr);
        EXPECT_EQ(error.Message(), c.message);
        break;
    }
    EXPECT_EQ(error.ParamName(), c.member);
  }
}

// GoogleTest does not accept spaces or dots in parameter names, so they become underscores:
// "morale saving above 0.2" turns into "morale_saving_above_0_2". Case names must still differ
// after this replacement.
INSTANTIATE_TEST_SUITE_P(Rules, CombatSetupValidationTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

TEST(CombatSetupValidation, AcceptsTheBoundaryValues) {
  CombatSetup setup = SimpleSetup();
  setup.Attacker->MoraleLossSaving = 0.2;
  // A group with no ships may have zero health as long as another group in the fleet can fight.
  setup.Attacker->Groups.push_back(Group("empty", ShipClass::Warship, 0, 0, 0));
  auto civilian = Group("hauler", ShipClass::Civilian, 1, 10, 0);
  // Far above CombatRules::MaxDamageReduction, which binds the snapshot builders; the engine
  // itself only asks for less than 1.
  civilian.DamageReduction = 0.99;
  setup.Defender->Groups.push_back(civilian);
  setup.Rules = With(&CombatRules::RetreatHealthRatio, 0.0);
  // Two entries per list, because the empty group added above counts as an attacker group too. The
  // entries touch both ends of the allowed range, 0 and 0.1.
  setup.RallyAttack = Rally({0.1, 0.0}, std::vector<double>{0.0, 0.1}, 0.1);
  EXPECT_NO_THROW(setup.Validate());
}

TEST(CombatSetupValidation, NullRulesMeanTheDefaults) {
  const CombatRules rules = SimpleSetup().EffectiveRules();
  EXPECT_EQ(rules.MaxTurns, 30);
  EXPECT_EQ(rules.TurnLengthSeconds, 2.0);
  EXPECT_EQ(rules.RetreatHealthRatio, 0.2);
  EXPECT_EQ(rules.RetreatDamageFactors, (std::vector<double>{0.66, 0.33, 0.0}));
}

TEST(CombatRulesTest, DerivedValues) {
  CombatRules rules;
  // Turns outside the list are clamped to its ends: -3 reads the first factor and 7 the last,
  // which is 0.0.
  EXPECT_EQ(rules.RetreatFactorAt(-3), 0.66);
  EXPECT_EQ(rules.RetreatFactorAt(1), 0.33);
  EXPECT_EQ(rules.RetreatFactorAt(7), 0.0);
  EXPECT_EQ(rules.FavourableRpsMultiplier(), 1.25);
  EXPECT_EQ(rules.UnfavourableRpsMultiplier(), 0.75);
  // The cap of 0.6 applies before the multipliers are formed, giving 1 + 0.6 and 1 - 0.6.
  rules.RpsAdvantage = 0.9;
  EXPECT_DOUBLE_EQ(rules.FavourableRpsMultiplier(), 1.6);
  EXPECT_DOUBLE_EQ(rules.UnfavourableRpsMultiplier(), 0.4);
  // A negative advantage counts as none, so it cannot turn a favourable match into a penalty.
  rules.RpsAdvantage = -0.1;
  EXPECT_EQ(rules.ClampedAdvantage(), 0.0);
  EXPECT_EQ(rules.FavourableRpsMultiplier(), 1.0);
  // Without factors there is no last index to clamp to, so the lookup returns 0.0 before it
  // computes one.
  rules.RetreatDamageFactors.clear();
  EXPECT_EQ(rules.RetreatDurationTurns(), 0);
  EXPECT_EQ(rules.RetreatFactorAt(0), 0.0);
}

}  // namespace
}  // namespace QuarnHalvane::Combat
