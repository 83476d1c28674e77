#pragma once

#include <cstdint>
#include <vector>

#include "core/ship_class.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// Where a captain passive works.
enum class ModifierContext : int32_t {
  Any = 0,
  Combat = 1,
  Defense = 2,
  CreatureHunt = 3,
  Expedition = 4,
  Dungeon = 5,
  Gathering = 6,
};

// The battle moment that fires a passive.
enum class ModifierTrigger : int32_t {
  None = 0,
  BattleStart = 1,
  FirstAttackCycle = 2,
  TargetDestroyed = 3,
  HealthThresholdCrossed = 4,
  OperationCompleted = 5,
};

enum class ComparisonSubject : int32_t {
  None = 0,
  EnemyShipClassRatio = 1,
  FriendlyShipClassRatio = 2,
  FleetHealthRatio = 3,
  TargetHealthRatio = 4,
  EnemyFleetDestroyedRatio = 5,
  PermanentLosses = 6,
};

enum class ComparisonOperator : int32_t {
  AtLeast = 0,
  AtMost = 1,
  Exactly = 2,
};

const Engine::Json::EnumNames<ModifierContext>& JsonEnumNames(Engine::Json::Tag<ModifierContext>);
const Engine::Json::EnumNames<ModifierTrigger>& JsonEnumNames(Engine::Json::Tag<ModifierTrigger>);
const Engine::Json::EnumNames<ComparisonSubject>& JsonEnumNames(Engine::Json::Tag<ComparisonSubject>);
const Engine::Json::EnumNames<ComparisonOperator>& JsonEnumNames(Engine::Json::Tag<ComparisonOperator>);

// One test of the battle state, such as "enemy Raider share at least 0.5".
struct ModifierComparison {
  ComparisonSubject subject = ComparisonSubject::None;
  Core::ShipClass shipClass = Core::ShipClass::Any;
  ComparisonOperator comparison = ComparisonOperator::AtLeast;
  float value = 0.0f;
};

// The battle condition authored on a captain passive; the fleet's battle preparation
// evaluates it. The empty condition always holds.
struct ModifierCondition {
  ModifierContext context = ModifierContext::Any;
  std::vector<ModifierComparison> comparisons{};
  ModifierTrigger trigger = ModifierTrigger::None;
  int32_t maxTriggersPerBattle = 0;

  static ModifierCondition None() { return {}; }
  bool IsNone() const {
    return context == ModifierContext::Any && trigger == ModifierTrigger::None && comparisons.empty();
  }
};

// Read from the data files.
const Engine::Json::RecordFields<ModifierComparison>& JsonFields(Engine::Json::Tag<ModifierComparison>);
const Engine::Json::RecordFields<ModifierCondition>& JsonFields(Engine::Json::Tag<ModifierCondition>);

}  // namespace QuarnHalvane::Core
