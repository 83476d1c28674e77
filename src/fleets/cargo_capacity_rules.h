#pragma once

#include <cstdint>
#include <string_view>

namespace QuarnHalvane::Core {
class GameDatabase;
struct FleetSlotSaveData;
struct UnitDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Fleets {

// What a hold carries. Values fixed.
enum class CargoDomain : int32_t { PvpPlunder = 0, Salvage = 1 };

// How much a hull carries home, priced from the reference warship: a hauler of tier n holds two
// and a half times the Metal and Ionex price of a tier-n reference warship, an ordinary warship a
// twentieth of that. Without a reference warship every hold is 0.
struct CargoCapacityRules {
  static constexpr std::string_view HaulerUnitId = "Unit_Hauler";
  static constexpr double HaulerCostMultiple = 2.5;
  static constexpr double WarshipIncidentalShare = 0.05;

  static double HaulerPlunderCapacity(const Core::GameDatabase* database, int32_t tier);
  // Salvage holds nothing here, and neither do robots.
  static double PerHull(const Core::GameDatabase* database, const Core::UnitDefinition* unit, int32_t tier,
                        CargoDomain domain);
  // The plunder hold of the healthy hulls; damaged hulls carry nothing.
  static double SurvivingPlunderCapacity(const Core::FleetSlotSaveData* slot, const Core::GameDatabase* database);
  static double SurvivingPlunderCapacity(const Core::FleetSlotSaveData* slot, const Core::GameDatabase* database,
                                         double& fromHaulers, double& fromWarships);
};

}  // namespace QuarnHalvane::Fleets
