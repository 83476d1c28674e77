/*
 * Checks the player battle rules with small fleets whose damage can be worked out by hand. Most
 * tests build a setup with PvpBattle, simulate one or two turns and compare the damage in the
 * final state. The defence test instead builds a state without simulating it and asks the rulesets
 * directly.
 */
#include "combat/pvp_combat_ruleset.h"

#include <gtest/gtest.h>

#include "combat/combat_report_builder.h"
#include "combat/combat_simulator.h"
#include "combat/combat_test_support.h"
#include "combat/standard_combat_ruleset.h"

namespace QuarnHalvane::Combat {
namespace {

using namespace Testing;

CombatSetup PvpBattle(FleetSnapshot attacker, FleetSnapshot defender, int turns) {
  CombatSetup setup = Battle(std::move(attacker), std::move(defender));
  setup.Ruleset = &PvpCombatRuleset::Instance();
  // Default rules replace whatever Battle set, so the expected numbers rest on the defaults and
  // the turn limit alone.
  setup.Rules = CombatRules{};
  setup.Rules->MaxTurns = turns;
  return setup;
}

TEST(PvpCombatRulesetTest, CombinedSalvoSpreadsOverEnemyWarshipsByHealth) {
  CombatSetup setup = PvpBattle(
      Fleet("a", {Group("r1", ShipClass::Raider, 1, 100, 60), Group("r2", ShipClass::Raider, 1, 100, 40)}),
      Fleet("d", {Group("x", ShipClass::Raider, 1, 300, 0, 50), Group("y", ShipClass::Raider, 1, 100, 0, 50)}), 1);
  const CombatState state = CombatSimulator::Simulate(setup);
  // Attack 100 against defence 100 passes half: 50, split 3 : 1 by health.
  EXPECT_DOUBLE_EQ(state.Defender().Groups[0].DamageTaken, 37.5);
  EXPECT_DOUBLE_EQ(state.Defender().Groups[1].DamageTaken, 12.5);
  // The 50 that passed is credited by attack share: 60 of 100 gives 30, and 40 of 100 gives 20.
  EXPECT_DOUBLE_EQ(state.Attacker().Groups[0].DamageDealt, 30.0);
  EXPECT_DOUBLE_EQ(state.Attacker().Groups[1].DamageDealt, 20.0);
  EXPECT_EQ(state.Attacker().Groups[0].SalvoCount, 1);
  EXPECT_EQ(CombatReportBuilder::Build(state).RulesetName, "Pvp");
}

TEST(PvpCombatRulesetTest, CompositionAdvantageSetsTheFlagInSpreadFire) {
  CombatWindow onAdvantage;
  onAdvantage.When = WindowTrigger::RpsAdvantageApplied;
  onAdvantage.Kind = WindowEffect::AttackFactor;
  FleetSnapshot attacker = Fleet("a", {Group("g", ShipClass::Guardian, 1, 100, 10)});
  attacker.Windows = {onAdvantage};
  CombatSetup setup = PvpBattle(attacker, Fleet("d", {Group("w", ShipClass::Warship, 1, 1000, 0)}), 1);
  const CombatState state = CombatSimulator::Simulate(setup);
  EXPECT_DOUBLE_EQ(state.CompositionRpsFor(0), 1.25);
  EXPECT_DOUBLE_EQ(state.CompositionRpsFor(1), 0.75);
  // Attack 10 meets no defence and passes whole, and the composition factor makes it 10 * 1.25 =
  // 12.5.
  EXPECT_DOUBLE_EQ(state.Defender().Groups[0].DamageTaken, 12.5);
  ASSERT_EQ(state.Events.size(), 2u);
  // The factor above 1 makes Engage set the flag that this window waits for.
  EXPECT_EQ(state.Events[1].Data, "RpsAdvantageApplied");
  const CombatReport report = CombatReportBuilder::Build(state);
  EXPECT_DOUBLE_EQ(report.Sides[0].CompositionRps, 1.25);
}

TEST(PvpCombatRulesetTest, FrontAndRobotsDrawTheCombinedSalvo) {
  auto front = Group("front", ShipClass::Civilian, 1, 1000, 0);
  front.IsFrontline = true;
  CombatSetup setup =
      PvpBattle(Fleet("a", {Group("r1", ShipClass::Raider, 1, 100, 60), Group("r2", ShipClass::Raider, 1, 100, 40)}),
                Fleet("d", {Group("g", ShipClass::Guardian, 1, 1000, 0), front}), 1);
  CombatState state = CombatSimulator::Simulate(setup);
  // Both raiders' attack, 60 + 40, lands undiminished on the front, which has no defence, and the
  // guardian is left alone.
  EXPECT_DOUBLE_EQ(state.Defender().Groups[1].DamageTaken, 100.0);
  EXPECT_EQ(state.Defender().Groups[0].DamageTaken, 0.0);

  // Without a front, living robots make the salvo aim by standard choice and absorb it.
  setup.Defender->Groups.pop_back();
  RobotPoolSnapshot robots;
  robots.Count = 10;
  robots.Health = 100;
  setup.Defender->Robots = robots;
  state = CombatSimulator::Simulate(setup);
  EXPECT_EQ(state.Defender().Groups[0].DamageTaken, 0.0);
  // The pool starts with 10 * 100 = 1000 health and takes the whole salvo of 100.
  EXPECT_DOUBLE_EQ(state.Defender().Robots.Health, 900.0);
}

TEST(PvpCombatRulesetTest, WarshipTargetsAreCoveredByTheWholeLine) {
  CombatSetup setup =
      Battle(Fleet("a", {Group("r", ShipClass::Raider, 1, 100, 10)}),
             Fleet("d", {Group("g", ShipClass::Guardian, 2, 100, 0, 5), Group("w", ShipClass::Warship, 1, 100, 0, 7),
                         Group("c", ShipClass::Civilian, 1, 100, 0, 100)}));
  RobotPoolSnapshot robots;
  robots.Count = 3;
  robots.Health = 10;
  robots.Defense = 1;
  setup.Defender->Robots = robots;
  // No simulation is needed, since the ruleset's defence comes from the side and the target and
  // not from the factors stored by Begin.
  const CombatState state(setup);
  const GroupState* guardian = &state.Defender().Groups[0];
  // The standard ruleset counts the guardians' own 2 * 5 and the robots' 3 * 1, but not the
  // warship's 7.
  EXPECT_EQ(StandardCombatRuleset::Instance().DefenceAgainst(state, state.Defender(), guardian), 10 + 3);
  // The warship's 7 joins in here, while the civilian's 100 stays out because that class is not an
  // ordinary warship.
  EXPECT_EQ(PvpCombatRuleset::Instance().DefenceAgainst(state, state.Defender(), guardian), 10 + 7 + 3);
  const GroupState* civilian = &state.Defender().Groups[2];
  // A civilian target takes the DefenseBehind path, so the warships add nothing to its own 100 and
  // the robots' 3.
  EXPECT_EQ(PvpCombatRuleset::Instance().DefenceAgainst(state, state.Defender(), civilian), 100 + 3);
}

TEST(PvpCombatRulesetTest, ReadWindowsAreUsedOncePerCombinedSalvo) {
  CombatWindow boost;
  boost.Kind = WindowEffect::AttackFactor;
  boost.Value = 1.5;
  boost.MaxUses = 1;
  FleetSnapshot attacker =
      Fleet("a", {Group("r1", ShipClass::Raider, 1, 100, 60), Group("r2", ShipClass::Raider, 1, 100, 40)});
  attacker.Windows = {boost};
  // A million health keeps the target alive through both turns, and zero defence lets the attack
  // pass whole.
  CombatSetup setup = PvpBattle(attacker, Fleet("d", {Group("x", ShipClass::Raider, 1, 1e6, 0)}), 2);
  const CombatState state = CombatSimulator::Simulate(setup);
  // The window raises both shooters in the first volley and is then spent: 150 + 100.
  EXPECT_DOUBLE_EQ(state.Defender().Groups[0].DamageTaken, 250.0);
  // Two groups read the window in the first volley, yet that counts as one use because Settle runs
  // once, after the loop over the shooters. Settling inside the loop would spend it before r2
  // reads it.
  EXPECT_EQ(state.Attacker().Windows[0].Uses(), 1);
}

}  // namespace
}  // namespace QuarnHalvane::Combat
