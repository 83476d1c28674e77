#pragma once

#include <cstdint>
#include <span>

#include "core/save/fleet_save_data.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct UnitDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ModifierService;
}

namespace QuarnHalvane::Fleets {

// A fleet's speed on the map: its slowest propulsive hull, each hull with its own speed share
// and the mission's. Every share is the modifier service's additive value, never below 0; a
// null modifier service has none.
struct FleetTravelSpeed {
  // The hull whose speed the frontier's bonuses must not raise.
  static constexpr const char* SpecterUnitId = "Unit_Specter";

  // Salvage and gathering legs, rally legs out and every leg home have shares of their own.
  static double MissionBonus(const Economy::ModifierService* modifiers, int64_t time, Core::TargetKind kind,
                             bool returning, bool rally);
  // The lowest speed of the known propulsive hulls aboard; 0 when none flies. Robots and hulls
  // without speed do not slow the fleet.
  static double EffectiveOf(const Core::FleetSlotSaveData* slot, const Core::GameDatabase* database,
                            const Economy::ModifierService* modifiers, int64_t time, double missionBonus);
  // The lowest travel speed of the propulsive definitions; 0 when there is none.
  static double SlowestOf(std::span<const Core::UnitDefinition* const> units);
  static bool HasPropulsiveHull(std::span<const Core::UnitDefinition* const> units) { return SlowestOf(units) > 0; }
};

}  // namespace QuarnHalvane::Fleets
