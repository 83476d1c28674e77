#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Combat {

// When a captain's window opens. There is no value 4.
enum class WindowTrigger : int32_t {
  BattleStart = 0,
  FirstCycles = 1,
  OwnHealthBelow = 2,
  OwnHealthAtLeast = 3,
  PowerRatioAtLeast = 5,
  RpsAdvantageApplied = 6,
  HealthLostSinceTrigger = 7,
};

// What an open window does to the groups it covers.
enum class WindowEffect : int32_t {
  DamageTakenFactor = 0,
  RpsFactor = 1,
  AttackFactor = 2,
  AmplifyNextSalvoDamage = 3,
  NegateNextSalvoDamage = 4,
};

// Written and read by name in data files (captain windows).
const Engine::Json::EnumNames<WindowTrigger>& JsonEnumNames(Engine::Json::Tag<WindowTrigger>);
const Engine::Json::EnumNames<WindowEffect>& JsonEnumNames(Engine::Json::Tag<WindowEffect>);

// The trigger's name as written into battle events; empty for a value outside the enumeration.
std::string_view WindowTriggerName(WindowTrigger trigger);

// One captain effect bound to a time or a condition of the battle.
struct CombatWindow {
  WindowTrigger When = WindowTrigger::BattleStart;
  int Cycles = 1;
  double Threshold = 0.0;
  int SubjectGroup = -1;
  std::optional<std::vector<int>> SubjectGroups;
  int ConditionGroup = -1;
  WindowEffect Kind = WindowEffect::DamageTakenFactor;
  double Value = 1.0;
  int MaxUses = 0;
  int EarliestSalvo = 0;

  // Triggered windows arm on a rising condition and act while armed; the others are open
  // whenever their condition holds.
  bool IsEdgeTriggered() const {
    return When == WindowTrigger::PowerRatioAtLeast || When == WindowTrigger::RpsAdvantageApplied ||
           When == WindowTrigger::HealthLostSinceTrigger || Kind == WindowEffect::AmplifyNextSalvoDamage ||
           Kind == WindowEffect::NegateNextSalvoDamage;
  }
  bool Covers(int groupIndex) const {
    if (SubjectGroups) {
      for (int subject : *SubjectGroups) {
        if (subject == groupIndex) return true;
      }
      return false;
    }
    return SubjectGroup < 0 || SubjectGroup == groupIndex;
  }
  // The health triggers, the only ones that read the watched health ratio.
  bool WatchesHealth() const {
    return When == WindowTrigger::OwnHealthBelow || When == WindowTrigger::OwnHealthAtLeast;
  }
};

}  // namespace QuarnHalvane::Combat
