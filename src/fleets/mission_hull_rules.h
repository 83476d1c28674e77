#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Core {
class GameDatabase;
struct FleetSlotSaveData;
struct UnitDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Fleets {

// Which hulls a mission admits, and whether a fleet can fire at all. Pure: unknown units and
// missing records are never illegal, and a fleet without data cannot fire.
struct MissionHullRules {
  static constexpr std::string_view HaulerUnitId = "Unit_Hauler";

  static bool CanJoinCreatureHunt(const Core::UnitDefinition* unit);
  // Civilian hulls stay home from colony attacks, except the hauler that carries the plunder.
  static bool CanJoinColonyAttack(const Core::UnitDefinition* unit);

  // The first known unit aboard (with hulls) that the mission refuses; none when all pass.
  static std::optional<std::string> FirstIllegal(const Core::FleetSlotSaveData* slot,
                                                 const Core::GameDatabase* database, bool colonyAttack);
  static std::optional<std::string> FirstIllegalInColonyAttack(const Core::FleetSlotSaveData* slot,
                                                               const Core::GameDatabase* database);
  // Also the rule of exploration signals and linked dispatches.
  static std::optional<std::string> FirstIllegalInCreatureHunt(const Core::FleetSlotSaveData* slot,
                                                               const Core::GameDatabase* database);

  // Some healthy hull of an ordinary warship class is aboard: damaged ones do not fire.
  static bool CanOpenFire(const Core::FleetSlotSaveData* slot, const Core::GameDatabase* database);
};

}  // namespace QuarnHalvane::Fleets
