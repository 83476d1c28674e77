/*
 * Checks the battle arithmetic against numbers worked out by hand, first on the bare formulas and
 * then on a live battle state. State tests edit the setup, call Build, and only then read or
 * change the groups and robots. EXPECT_EQ on doubles demands the exact value, which matters where
 * a test is about the last bit of a sum; EXPECT_DOUBLE_EQ allows a few units of rounding.
 */
#include "combat/damage_calculator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "combat/combat_setup.h"
#include "combat/combat_simulator.h"
#include "combat/combat_state.h"
#include "combat/combat_test_support.h"

namespace QuarnHalvane::Combat {
namespace {

using namespace Testing;
using SC = ShipClass;

TEST(DamageCalculatorTest, ClassMultipliers) {
  const CombatRules rules;
  struct Case {
    SC attacker, defender;
    double expected;
  };
  // Covers the three favourable pairings, two unfavourable ones, a class against itself, and
  // pairings with a class outside the triangle, which stay neutral from either end.
  const Case cases[] = {
      {SC::Raider, SC::Guardian, 1.25}, {SC::Guardian, SC::Warship, 1.25}, {SC::Warship, SC::Raider, 1.25},
      {SC::Guardian, SC::Raider, 0.75}, {SC::Raider, SC::Warship, 0.75},   {SC::Raider, SC::Raider, 1.0},
      {SC::Raider, SC::Civilian, 1.0},  {SC::Raider, SC::Structure, 1.0},  {SC::Structure, SC::Guardian, 1.0},
      {SC::Civilian, SC::Warship, 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DamageCalculator::RpsMultiplier(c.attacker, c.defender, rules), c.expected)
        << static_cast<int>(c.attacker) << " vs " << static_cast<int>(c.defender);
  }
  CombatRules capped;
  // An advantage of 0.9 is held to 0.6 in both directions, giving 1.6 and 0.4 rather than 1.9 and
  // 0.1.
  capped.RpsAdvantage = 0.9;
  EXPECT_DOUBLE_EQ(DamageCalculator::RpsMultiplier(SC::Raider, SC::Guardian, capped), 1.6);
  EXPECT_DOUBLE_EQ(DamageCalculator::RpsMultiplier(SC::Guardian, SC::Raider, capped), 0.4);
  CombatRules negative;
  // A negative advantage makes the pairing neutral; it does not turn the triangle round.
  negative.RpsAdvantage = -0.5;
  EXPECT_EQ(DamageCalculator::RpsMultiplier(SC::Raider, SC::Guardian, negative), 1.0);
}

TEST(DamageCalculatorTest, SalvoDamage) {
  struct Case {
    double attack, defense, rps, reduction, expected;
  };
  // Equal attack and defence halve the salvo: 100 × 100 / 200 = 50. The last two rows need the
  // guard in the formula: 0 against 0 would be 0 / 0, and -5 against 10 would square into 5 points
  // of damage.
  const Case cases[] = {
      {100, 100, 1, 0, 50},   {100, 0, 1, 0, 100}, {100, 0, 1, 0.3, 70},
      {100, 0, 1.25, 0, 125}, {0, 0, 1, 0, 0},     {-5, 10, 1, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(DamageCalculator::SalvoDamage(c.attack, c.defense, c.rps, c.reduction), c.expected);
  }
}

// A battle state to poke at: the attacker shoots at the defender's groups.
class BattleStateTest : public ::testing::Test {
 protected:
  // Makes the state from the setup as it stands now. A second call replaces the old state, so
  // pointers into its groups are no longer valid.
  void Build() { state = std::make_unique<CombatState>(setup); }
  SideState& Enemy() { return state->Defender(); }

  CombatSetup setup = SimpleSetup();
  std::unique_ptr<CombatState> state;
};

TEST_F(BattleStateTest, FrontlineDrawsFireUntilDestroyed) {
  // The frontline group is a civilian in the middle, so neither its class nor its place in the
  // list could win it the shot.
  auto front = Group("hauler", SC::Civilian, 1, 10, 0);
  front.IsFrontline = true;
  setup.Defender->Groups = {Group("w", SC::Warship, 1, 10, 0), front, Group("g", SC::Guardian, 1, 10, 0)};
  Build();
  EXPECT_EQ(TargetSelector::SelectTarget(SC::Raider, Enemy())->GroupIndex, 1);
  Enemy().Groups[1].Health = 0;
  // The Guardian is the Raider's prey and goes before the Warship, although the Warship is listed
  // first.
  EXPECT_EQ(TargetSelector::SelectTarget(SC::Raider, Enemy())->GroupIndex, 2);
  // Own class, then the first warship of any class.
  Enemy().Groups[2].Health = 0;
  EXPECT_EQ(TargetSelector::SelectTarget(SC::Raider, Enemy())->GroupIndex, 0);
}

TEST_F(BattleStateTest, CivilianHunterAimsAtTheFirstLivingGroup) {
  // With the structure listed first, a Raider would pass over it for the Guardian; hunters without
  // prey do not.
  setup.Defender->Groups = {Group("s", SC::Structure, 1, 10, 0), Group("g", SC::Guardian, 1, 10, 0)};
  Build();
  EXPECT_EQ(TargetSelector::SelectTarget(SC::Civilian, Enemy())->GroupIndex, 0);
  EXPECT_EQ(TargetSelector::SelectTarget(SC::Structure, Enemy())->GroupIndex, 0);
}

TEST_F(BattleStateTest, RearLineGoesByUnitIdThenTierThenIndex) {
  auto b = Group("B", SC::Civilian, 1, 10, 0);
  auto a2 = Group("A", SC::Civilian, 1, 10, 0);
  a2.Tier = 2;
  auto a1 = Group("A", SC::Civilian, 1, 10, 0);
  setup.Defender->Groups = {b, a2, a1};
  Build();
  // "A" goes before "B" although B is listed first, and between the two A groups the one with the
  // lower tier wins despite its later index.
  EXPECT_EQ(TargetSelector::SelectTarget(SC::Raider, Enemy())->GroupIndex, 2);
  for (auto& g : Enemy().Groups) g.Health = 0;
  EXPECT_EQ(TargetSelector::SelectTarget(SC::Raider, Enemy()), nullptr);
}

TEST_F(BattleStateTest, RobotsAbsorbHitsExceptOnTheFrontline) {
  auto front = Group("front", SC::Raider, 1, 1000, 0);
  front.IsFrontline = true;
  setup.Defender->Groups = {Group("g", SC::Guardian, 1, 1000, 0), front};
  RobotPoolSnapshot robots;
  robots.Count = 5;
  robots.Health = 100;
  setup.Defender->Robots = robots;
  Build();
  // The pool starts at 5 × 100 = 500 and takes the whole hit, so the group behind it is untouched.
  EXPECT_EQ(Enemy().TakeDamage(Enemy().Groups[0], 300), 300);
  EXPECT_EQ(Enemy().Robots.Health, 200);
  EXPECT_EQ(Enemy().Groups[0].Health, 1000);
  Enemy().Robots.Health = 500;
  // The pool takes 500 of the 700 and the remaining 200 reach the group.
  EXPECT_EQ(Enemy().TakeDamage(Enemy().Groups[0], 700), 700);
  EXPECT_EQ(Enemy().Robots.Health, 0);
  EXPECT_EQ(Enemy().Groups[0].Health, 800);
  Enemy().Robots.Health = 500;
  // A hit on the frontline group goes past the robots, so the full pool stays at 500.
  EXPECT_EQ(Enemy().TakeDamage(Enemy().Groups[1], 300), 300);
  EXPECT_EQ(Enemy().Robots.Health, 500);
  EXPECT_EQ(Enemy().Groups[1].Health, 700);
  // An overflow beyond the target's health is lost; the counter of lost health sees what was dealt.
  EXPECT_EQ(Enemy().TakeDamage(Enemy().Groups[1], 5000), 700);
  // The counter runs across all four hits to 2000. Setting the pool's health by hand, as done
  // twice above, does not change it.
  EXPECT_EQ(Enemy().HealthLostSinceTrigger, 300 + 700 + 300 + 700);
}

TEST_F(BattleStateTest, DamageDealtIsWhatThePoolAbsorbedPlusWhatTheTargetTook) {
  // A hit of more than twice the pool: the hit less its overflow is not the pool's health.
  setup.Defender->Groups = {Group("hauler", SC::Civilian, 1, 100, 0)};
  RobotPoolSnapshot robots;
  robots.Count = 1;
  robots.Health = 238.7;
  setup.Defender->Robots = robots;
  Build();
  const double dealt = Enemy().TakeDamage(Enemy().Groups[0], 4716.198);
  // The comparison is exact because the two ways of adding up the damage differ only by rounding.
  EXPECT_EQ(dealt, 238.7 + 100.0);
  EXPECT_EQ(dealt, 338.69999999999999);
  EXPECT_EQ(Enemy().HealthLostSinceTrigger, 238.7 + 100.0);
  EXPECT_EQ(Enemy().Robots.Health, 0.0);
  EXPECT_EQ(Enemy().Groups[0].Health, 0.0);
}

TEST_F(BattleStateTest, ShooterIsCreditedWhatThePoolAbsorbedPlusWhatTheTargetTook) {
  // One salvo of 4716.198 (attack against no defence) ends the battle at 2 s.
  setup.Attacker->Groups = {Group("gun", SC::Civilian, 1, 1e6, 4716.198)};
  setup.Defender->Groups = {Group("hauler", SC::Civilian, 1, 100, 0)};
  RobotPoolSnapshot robots;
  robots.Count = 1;
  robots.Health = 238.7;
  robots.AttackIntervalSeconds = 2;
  setup.Defender->Robots = robots;
  // Runs the whole simulator instead of calling TakeDamage directly, so the figure credited to the
  // shooter in the report is checked as well.
  const CombatReport report = CombatSimulator::Run(setup);
  // Stops here if the count is off, since the damage below is the result of exactly one salvo.
  ASSERT_EQ(report.Sides[0].Groups[0].SalvoCount, 1);
  EXPECT_EQ(report.Sides[0].Groups[0].DamageDealt, 238.7 + 100.0);
}

TEST_F(BattleStateTest, RobotDefenceProtectsEveryTarget) {
  auto front = Group("front", SC::Raider, 2, 100, 0, 5);
  front.IsFrontline = true;
  setup.Defender->Groups = {front};
  RobotPoolSnapshot robots;
  robots.Count = 4;
  robots.Health = 10;
  robots.Defense = 3;
  setup.Defender->Robots = robots;
  Build();
  // Two ships with 5 defence each plus four robots with 3 each. Robots add their defence even to a
  // frontline group, whose hits they do not absorb.
  EXPECT_EQ(Enemy().DefenseBehind(&Enemy().Groups[0]), 10 + 12);
  Enemy().Robots.Health = 20;  // half the pool
  // Half of the group's 200 health, which leaves one ship's worth of defence.
  Enemy().Groups[0].Health = 100;
  EXPECT_EQ(Enemy().DefenseBehind(&Enemy().Groups[0]), 5 + 6);
}

TEST_F(BattleStateTest, RobotAnchorIsTheLargestWarshipGroupByTieBreakOrder) {
  setup.Attacker->Groups = {Group("g", SC::Guardian, 9, 10, 0), Group("w", SC::Warship, 5, 10, 0),
                            Group("r", SC::Raider, 5, 10, 0), Group("c", SC::Civilian, 50, 10, 0)};
  Build();
  SideState& side = state->Attacker();
  // Nine Guardians beat both groups of five; the fifty civilians do not count, as only ordinary
  // warships can be the anchor.
  EXPECT_EQ(side.RobotAnchorGroup()->GroupIndex, 0);
  side.Groups[0].Health = 0;
  EXPECT_EQ(side.RobotAnchorGroup()->GroupIndex, 2);  // Raider before Warship on a tie
  side.Groups[1].Health = 0;
  side.Groups[2].Health = 0;
  // The civilian group is still alive, but it cannot stand in as anchor.
  EXPECT_EQ(side.RobotAnchorGroup(), nullptr);
}

TEST(FormationRulesTest, MixedFleetsEarnTheirEfficiency) {
  struct Case {
    double raiderTonnage, guardianTonnage;
    double expected;
  };
  // Each pair adds up to 100, so the numbers read as percentages. A class may hold 80% but not
  // 81%, and a fleet of one class earns nothing.
  const Case cases[] = {{50, 50, 0.08}, {81, 19, 0.0}, {80, 20, 0.08}, {100, 0, 0.0}};
  for (const auto& c : cases) {
    FleetSnapshot fleet;
    fleet.FormationEfficiency = 0.08;
    auto r = Group("r", SC::Raider, 1, 10, 0);
    r.Tonnage = c.raiderTonnage;
    auto g = Group("g", SC::Guardian, 1, 10, 0);
    g.Tonnage = c.guardianTonnage;
    fleet.Groups = {r, g};
    EXPECT_EQ(FormationRules::ForFleet(&fleet), c.expected) << c.raiderTonnage;
  }
  EXPECT_EQ(FormationRules::ForFleet(nullptr), 0.0);
}

TEST(MoraleRulesTest, ScoreAndDamageFactor) {
  // Half the health is lost and a saving of 0.2 makes morale count 0.8 of it: 100 × (1 - 0.5 ×
  // 0.8) = 60.
  EXPECT_DOUBLE_EQ(MoraleRules::Score(50, 100, 0.2), 60.0);
  // Morale 60 is 40% short of full, which costs 0.4 × 0.1 = 0.04 of the damage.
  EXPECT_DOUBLE_EQ(MoraleRules::DamageFactor(60), 0.96);
  // A fleet that starts without health has full morale, and nothing is divided by zero.
  EXPECT_EQ(MoraleRules::Score(0, 0, 0), 100.0);
  EXPECT_DOUBLE_EQ(MoraleRules::Score(0, 100, 0.5), 20.0);  // saving clamps at 0.2
  // Morale outside 0 to 100 is clamped, so the factor stays between 0.9 and 1.
  EXPECT_DOUBLE_EQ(MoraleRules::DamageFactor(-10), 0.9);
  EXPECT_EQ(MoraleRules::DamageFactor(150), 1.0);
}

TEST(MoraleRulesTest, StructuresStayOutOfMorale) {
  FleetSnapshot fleet = Fleet("d", {Group("tower", SC::Structure, 1, 500, 0), Group("g", SC::Guardian, 2, 50, 0)});
  RobotPoolSnapshot robots;
  robots.Count = 10;
  robots.Health = 5;
  fleet.Robots = robots;
  // Two Guardians give 100 and ten robots give 50; the tower's 500 is left out.
  EXPECT_EQ(MoraleRules::StartHealth(fleet), 150.0);
}

class DamageBonusTest : public BattleStateTest {
 protected:
  // Prepares a salvo of 100 damage, so a bonus reads directly as a percentage. The shooter points
  // into the current state, so Build has to run first.
  PendingSalvo SalvoOf(int side, int group) {
    PendingSalvo salvo;
    salvo.Shooter = &state->Sides[static_cast<size_t>(side)].Groups[static_cast<size_t>(group)];
    salvo.Damage = 100;
    return salvo;
  }
};

TEST_F(DamageBonusTest, RallyBonusesGoToTheAttackerOnly) {
  setup.Attacker->Groups = {Group("r", SC::Raider, 1, 10, 0), Group("g", SC::Guardian, 1, 10, 0)};
  setup.Defender->Groups = {Group("r", SC::Raider, 1, 10, 0), Group("g", SC::Guardian, 1, 10, 0)};
  RallyDamageBonuses rally;
  // Entries go by group index: group 0 gets 0.05 here and 0.02 from the formation list, 7%
  // together.
  rally.Groups = {0.05, 0.1};
  rally.FormationGroups = std::vector<double>{0.02, 0.0};
  rally.Robots = 0.07;
  setup.RallyAttack = rally;
  setup.Attacker->FormationEfficiency = 0.1;  // would qualify, but the rally's own entries rule
  Build();
  PendingSalvo salvo = SalvoOf(0, 0);
  FleetDamageBonuses::Apply(*state, salvo);
  EXPECT_DOUBLE_EQ(salvo.Damage, 107.0);
  PendingSalvo defender = SalvoOf(1, 1);
  FleetDamageBonuses::Apply(*state, defender);
  // The defender has neither a rally nor a formation bonus, so the salvo comes back exactly as it
  // went in.
  EXPECT_EQ(defender.Damage, 100.0);
  PendingSalvo robots;
  robots.RobotShooter = &state->Attacker().Robots;
  robots.Damage = 100;
  FleetDamageBonuses::Apply(*state, robots);
  // The same 107 as the Raider's salvo, but from the rally's single robot entry.
  EXPECT_DOUBLE_EQ(robots.Damage, 107.0);
}

TEST_F(DamageBonusTest, BatteryBonusesReweightTheShares) {
  // The Guardian fires no part of this salvo. It is there so that two classes of equal tonnage
  // earn the formation bonus, for which the civilian does not count.
  setup.Attacker->Groups = {Group("r", SC::Raider, 1, 10, 0), Group("c", SC::Civilian, 1, 10, 0),
                            Group("g", SC::Guardian, 1, 10, 0)};
  setup.Attacker->FormationEfficiency = 0.1;
  Build();
  // Without the formation bonus the weights below would prove nothing, so the test stops here if
  // it was not earned.
  ASSERT_EQ(state->Attacker().FormationDamageBonus, 0.1);
  PendingSalvo salvo = SalvoOf(0, 0);
  salvo.Battery = {{&state->Attacker().Groups[0], 0.5}, {&state->Attacker().Groups[1], 0.5}};
  FleetDamageBonuses::Apply(*state, salvo);
  // The civilian gets no formation bonus: weights 0.55 and 0.5.
  EXPECT_DOUBLE_EQ(salvo.Damage, 105.0);
  EXPECT_DOUBLE_EQ(salvo.Battery[0].Share, 0.55 / 1.05);
  EXPECT_DOUBLE_EQ(salvo.Battery[1].Share, 0.5 / 1.05);
}

TEST_F(BattleStateTest, CompositionMultiplierOfWholeFleets) {
  setup.Attacker->Groups = {Group("g", SC::Guardian, 1, 10, 0)};
  setup.Defender->Groups = {Group("w", SC::Warship, 1, 10, 0), Group("c", SC::Civilian, 1, 10, 0)};
  Build();
  // The civilians take no share, so the enemy counts as all Warships, the Guardian's prey.
  EXPECT_DOUBLE_EQ(CompositionRps::Between(state->Attacker(), state->Defender(), state->Rules), 1.25);
  EXPECT_DOUBLE_EQ(CompositionRps::Between(state->Defender(), state->Attacker(), state->Rules), 0.75);
  setup.Defender->Groups = {Group("c", SC::Civilian, 1, 10, 0)};
  Build();
  // With only civilians on one side there are no shares to weigh, and the multiplier is neutral.
  EXPECT_EQ(CompositionRps::Between(state->Attacker(), state->Defender(), state->Rules), 1.0);
}

TEST_F(BattleStateTest, CompositionSharesAreSummedByClassNotInGroupOrder) {
  // Group order sums to 1.0, class order (Raider, Guardian, Warship) to 0.9999999999999999.
  auto warship = Group("w", SC::Warship, 1, 10, 0);
  warship.Tonnage = 0.1;
  auto raider = Group("r", SC::Raider, 1, 10, 0);
  raider.Tonnage = 0.2;
  auto guardian = Group("g", SC::Guardian, 1, 10, 0);
  guardian.Tonnage = 0.7;
  setup.Attacker->Groups = {warship, raider, guardian};
  setup.Defender->Groups = {Group("g", SC::Guardian, 1, 10, 0)};
  Build();
  const double total = (0.2 + 0.7) + 0.1;
  // Makes sure these tonnages really add up differently in the two orders; otherwise the test
  // could not tell them apart.
  ASSERT_NE(total, (0.1 + 0.2) + 0.7);
  EXPECT_EQ(CompositionRps::SharesOf(&state->Attacker()),
            (std::array<double, 3>{0.2 / total, 0.7 / total, 0.1 / total}));
  // Against Guardians only: 0.2 × 1.25 for the Raider, 0.7 × 1 for the Guardian and 0.1 × 0.75 for
  // the Warship.
  EXPECT_EQ(CompositionRps::Between(state->Attacker(), state->Defender(), state->Rules), 1.025);
}

TEST_F(BattleStateTest, PowerRatioIsInfiniteAgainstAHarmlessEnemy) {
  // Without attack the defender has no power, so one ratio divides by zero and the other is 0 /
  // 62.5.
  setup.Defender->Groups[0].Attack = 0;
  Build();
  EXPECT_TRUE(std::isinf(CombatMetrics::PowerRatio(*state, state->Attacker())));
  EXPECT_EQ(CombatMetrics::PowerRatio(*state, state->Defender()), 0.0);
  // 10 Raiders, attack 100 against their prey: 125 per 2 s.
  EXPECT_DOUBLE_EQ(CombatMetrics::RemainingPower(*state, state->Attacker()), 62.5);
}

TEST_F(BattleStateTest, PowerCountsTheIntervalTheShotsAreFiredAt) {
  // Groups and robots with a 0.001 s interval fire every 0.01 s, and their power says so.
  setup.Attacker->Groups[0].AttackIntervalSeconds = 0.001;
  RobotPoolSnapshot robots;
  robots.Count = 2;
  robots.Health = 10;
  robots.Attack = 50;
  robots.AttackIntervalSeconds = 0.001;
  setup.Attacker->Robots = robots;
  setup.Defender->Groups[0].Attack = 0;
  Build();
  // 125 from the Raiders and 100 from the robots, each per 0.01 s.
  EXPECT_EQ(CombatMetrics::RobotPower(*state, state->Attacker(), state->Defender()), 100 / 0.01);
  EXPECT_EQ(CombatMetrics::RemainingPower(*state, state->Attacker()), 125 / 0.01 + 100 / 0.01);
}

}  // namespace
}  // namespace QuarnHalvane::Combat
