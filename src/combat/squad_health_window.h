#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace QuarnHalvane::Combat::Squads {

// When a captain window opens. Same values as the fleet battles' window triggers.
enum class SquadWindowTrigger : int32_t {
  BattleStart = 0,
  FirstCycles = 1,
  OwnHealthBelow = 2,
  OwnHealthAtLeast = 3,
  PowerRatioAtLeast = 5,
  RpsAdvantageApplied = 6,
  HealthLostSinceTrigger = 7,
};

// What an open captain window does. Same values as the fleet battles' window effects.
enum class SquadWindowEffect : int32_t {
  DamageTakenFactor = 0,
  RpsFactor = 1,
  AttackFactor = 2,
  AmplifyNextSalvoDamage = 3,
  NegateNextSalvoDamage = 4,
};

// A captain window on the damage a squad takes. It carries every member of the fleet battles'
// window record so that callers can hand the same data to both kinds of battle.
struct SquadHealthWindow {
  SquadWindowTrigger When = SquadWindowTrigger::BattleStart;
  int Cycles = 1;
  double Threshold = 0;
  int SubjectGroup = -1;
  std::optional<std::vector<int>> SubjectGroups;
  int ConditionGroup = -1;
  SquadWindowEffect Kind = SquadWindowEffect::DamageTakenFactor;
  double Value = 1;
  int MaxUses = 0;
  int EarliestSalvo = 0;

  // Windows that must be armed by a trigger before they act.
  bool IsEdgeTriggered() const;
  bool Covers(int groupIndex) const;
  // Open for the group on a fresh window state (no uses, not armed).
  bool IsOpenFresh(int groupIndex, double time, double cycleLength, double watchedHealthRatio) const;

  static constexpr double Epsilon = 1e-6;
};

}  // namespace QuarnHalvane::Combat::Squads
