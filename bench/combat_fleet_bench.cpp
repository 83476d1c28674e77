#include <benchmark/benchmark.h>

#include <string>

#include "combat/combat_setup.h"
#include "combat/combat_simulator.h"

namespace {

using namespace QuarnHalvane::Combat;

// Ten groups a side of every class, sturdy enough that the battle runs to the turn cap.
FleetSnapshot TenGroups(const std::string& owner) {
  FleetSnapshot fleet;
  fleet.OwnerId = owner;
  fleet.MoraleLossSaving = 0.1;
  fleet.FormationEfficiency = 0.05;
  for (int i = 0; i < 10; ++i) {
    ShipGroupSnapshot group;
    group.UnitId = owner + "-" + std::to_string(i);
    group.ShipClass = static_cast<ShipClass>(1 + i % 4);
    group.Count = 50 + 10 * i;
    group.Health = 5000;
    group.Attack = 20 + i;
    group.Defense = 10;
    group.Tonnage = 3;
    group.AttackIntervalSeconds = 1.5 + 0.25 * (i % 5);
    group.TargetSwitchDelaySeconds = i % 3 == 0 ? 1.0 : 0.0;
    group.DamageReduction = 0.1;
    group.IsFrontline = i == 9;
    group.IsBatteryContributor = i == 4 || i == 5;
    fleet.Groups.push_back(group);
  }
  RobotPoolSnapshot robots;
  robots.Count = 200;
  robots.Attack = 5;
  robots.Health = 400;
  robots.Defense = 2;
  robots.TonnagePerRobot = 1;
  fleet.Robots = robots;
  CombatWindow attack;
  attack.Kind = WindowEffect::AttackFactor;
  attack.Value = 1.1;
  CombatWindow shield;
  shield.When = WindowTrigger::HealthLostSinceTrigger;
  shield.Threshold = 0.05;
  shield.Kind = WindowEffect::NegateNextSalvoDamage;
  shield.Value = 0.5;
  fleet.Windows = {attack, shield};
  return fleet;
}

void BM_FleetBattleToTurnCap(benchmark::State& state) {
  CombatSetup setup;
  setup.Attacker = TenGroups("a");
  setup.Defender = TenGroups("d");
  const CombatReport check = CombatSimulator::Run(setup);
  if (check.TurnCount != 30 || check.Outcome != CombatOutcome::Draw) {
    state.SkipWithError("the battle no longer runs to the turn cap");
    return;
  }
  for (auto _ : state) {
    CombatReport report = CombatSimulator::Run(setup);
    benchmark::DoNotOptimize(report);
  }
  state.counters["battles_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FleetBattleToTurnCap);

}  // namespace
