#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "combat/combat_report.h"
#include "core/save/fleet_save_data.h"
#include "core/world_geometry.h"
#include "engine/json/insertion_ordered_map.h"
#include "frontier/shared_world_dispatch.h"

// What the checks of returning fleets and rally trips share.
namespace QuarnHalvane::ColonyLink::ReturnChecks {

inline constexpr const char* BattleText = "Dönüş savaş raporu geçersiz.";

inline int64_t CountOf(const Engine::Json::InsertionOrderedMap<int32_t>& counts, std::string_view key) {
  const int32_t* held = counts.Find(key);
  return held != nullptr ? *held : 0;
}

inline int64_t TotalOf(const Engine::Json::InsertionOrderedMap<int32_t>& counts) {
  int64_t total = 0;
  for (const auto& [key, count] : counts) total += count;
  return total;
}

inline std::string KeyOf(const Core::FleetInventoryEntry& entry) {
  return Frontier::SharedWorldDispatch::UnitKey(entry.UnitId.value_or(""), entry.Tier);
}

// The first side of the battle that is the carrier's; null when none is.
inline const Combat::CombatReportSide* SideOf(const Combat::CombatReport& battle,
                                              const std::optional<std::string>& carrier) {
  if (!carrier) return nullptr;
  for (const Combat::CombatReportSide& side : battle.Sides)
    if (side.PlayerId == *carrier) return &side;
  return nullptr;
}

// A creature slot can be made of these: a square inside the world, level 1 to 30, a variant.
inline bool CreatureFits(int32_t x, int32_t y, int32_t level, int32_t variant) {
  return Core::WorldCoordinate::At(x, y).IsValid() && level >= 1 && level <= 30 && variant != 0;
}

}  // namespace QuarnHalvane::ColonyLink::ReturnChecks
