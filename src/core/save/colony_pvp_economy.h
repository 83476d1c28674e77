#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/modifiers/modifier_scope.h"
#include "core/modifiers/modifier_target.h"
#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

class ProductionModifier;

// A production modifier as the server reads it: unlike the phone's saved list, it keeps the
// unit scope, since the server recomputes the colony's forces from it.
struct ScopedModifierSaveData {
  std::optional<std::string> SourceId;
  float Multiplier = 0.0f;
  int64_t EndTimestamp = 0;
  int64_t StartTimestamp = 0;
  ModifierTarget Target = ModifierTarget::ResourceProduction;
  std::optional<std::string> ResourceId;
  ModifierOperation Operation = ModifierOperation::Additive;
  ModifierScope Scope;

  static ScopedModifierSaveData FromModifier(const ProductionModifier& modifier);
};

// The save's "ColonyPvpEconomy": the colony's economy for the server, which decides colony
// battles and plunder. Only in world documents for the server, never in the phone's file.
struct ColonyPvpEconomy {
  // In the order the maps are written.
  static constexpr std::array<std::string_view, 4> PlunderableResources{"Metal", "Ionex", "Water", "EnergyCrystal"};
  static constexpr double StableShortfallShare = 0.1;

  int64_t CapturedAt = 0;
  bool StableEnergy = false;
  Engine::Json::InsertionOrderedMap<double> NetPerHour;
  Engine::Json::InsertionOrderedMap<double> Capacity;
  std::vector<ScopedModifierSaveData> Modifiers;

  // Net production per hour of a resource; none for a resource the game data lacks or
  // without net production.
  using NetPerHourLookup = std::function<std::optional<double>(std::string_view resourceId)>;
  using CapacityLookup = std::function<double(std::string_view resourceId)>;

  // The economy at `now`: stable when the grid requests nothing or falls short by at most a
  // tenth of the request; net production (0 where unknown) and capacity of the four
  // plunderable resources in their order; every modifier, research ones included.
  static ColonyPvpEconomy Capture(int64_t now, double requestedEnergy, double energyShortfall,
                                  std::span<const ProductionModifier> modifiers, const NetPerHourLookup& netPerHour,
                                  const CapacityLookup& capacity);
};

const Engine::Json::RecordFields<ScopedModifierSaveData>& JsonFields(Engine::Json::Tag<ScopedModifierSaveData>);
const Engine::Json::RecordFields<ColonyPvpEconomy>& JsonFields(Engine::Json::Tag<ColonyPvpEconomy>);

}  // namespace QuarnHalvane::Core
