#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_window.h"
#include "core/modifiers/modifier_condition.h"
#include "core/modifiers/modifier_scope.h"
#include "core/modifiers/modifier_target.h"
#include "core/ship_class.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

struct ResourceDefinition;

enum class CaptainRarity : int32_t {
  Blue = 0,
  Purple = 1,
  Orange = 2,
};

const Engine::Json::EnumNames<CaptainRarity>& JsonEnumNames(Engine::Json::Tag<CaptainRarity>);

// A captain ability's combat window: a temporary effect in battle rather than a lasting bonus.
struct CaptainWindowData {
  bool isWindow = false;
  Combat::WindowTrigger when = Combat::WindowTrigger::BattleStart;
  // For FirstCycles: the window is open during this many opening battle cycles.
  int32_t cycles = 0;
  // Own health share, power ratio or share of the starting health lost, by trigger.
  double threshold = 0.0;
  Combat::WindowEffect effect = Combat::WindowEffect::DamageTakenFactor;
  // Openings per battle; 0 or less means no limit.
  int32_t maxUses = 0;
  ShipClass conditionClass = ShipClass::Any;
  // Salvos resolved before the window may open.
  int32_t earliestSalvo = 0;

  // Damage-reducing effects are authored as the share taken off, so they become 1 - value;
  // every other effect multiplies by the authored value itself.
  double FactorFor(double authoredValue) const;
};

// One captain ability.
struct CaptainPassiveData {
  std::string id;
  std::string displayName;
  ModifierTarget target = ModifierTarget::ResourceProduction;
  ModifierScope scope;
  // The resource the ability is limited to; null for none.
  const ResourceDefinition* resourceFilter = nullptr;
  // Value at ability level 1, and while a condition is not met.
  double minValue = 0.0;
  // Value at the highest level, and while a condition is met; 0 marks an ability not authored.
  double maxValue = 0.0;
  ModifierCondition condition;
  CaptainWindowData window;

  bool IsConditional() const { return !condition.IsNone(); }
  bool IsAuthored() const { return !id.empty() && maxValue != 0.0; }
  // Linear from minValue at level 1 to maxValue at the ceiling; 0 below level 1 or ceiling 1.
  double ValueAt(int32_t abilityLevel, int32_t ceiling) const;
  double ConditionalValue(bool conditionMet) const { return conditionMet ? maxValue : minValue; }
};

// One captain of the game data, found by id ("CAP_B01"). Owned by the GameDatabase.
struct CaptainDefinition {
  std::string id;
  std::string displayName;
  CaptainRarity rarity = CaptainRarity::Blue;
  int32_t maxLevel = 50;
  int32_t maxRank = 5;
  // Abilities by index; an unset element keeps its index free.
  std::vector<std::optional<CaptainPassiveData>> passives;
  std::vector<std::optional<CaptainPassiveData>> actives;
  std::optional<CaptainPassiveData> uniquePassive;
  // Unlocked by awakening the captain.
  std::optional<CaptainPassiveData> enlightenment;

  // The authored names; the fixed captain name tables of the fleets read these as fallbacks.
  const std::string& DisplayName() const { return displayName; }
  const std::string& FullName() const { return DisplayName(); }
  // Passives that are set and authored (an id and a maxValue other than 0).
  int32_t AuthoredPassiveCount() const;
};

// Read from the data files; the loader resolves the members that name other definitions.
const Engine::Json::RecordFields<CaptainWindowData>& JsonFields(Engine::Json::Tag<CaptainWindowData>);
const Engine::Json::RecordFields<CaptainPassiveData>& JsonFields(Engine::Json::Tag<CaptainPassiveData>);
const Engine::Json::RecordFields<CaptainDefinition>& JsonFields(Engine::Json::Tag<CaptainDefinition>);

}  // namespace QuarnHalvane::Core
