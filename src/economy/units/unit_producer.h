#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/ship_class.h"
#include "core/unit_family.h"

namespace QuarnHalvane::Economy {

// Which building trains a unit, and which lane group it trains in.
class UnitProducer {
 public:
  static constexpr std::string_view SpaceShipyard = "SpaceShipyard";
  static constexpr std::string_view RobotFoundry = "RobotFoundry";
  static constexpr std::string_view CivilianShipyard = "CivilianShipyard";
  static constexpr std::string_view ArkUnitId = "Unit_Ark";
  static constexpr std::string_view SpyDroneUnitId = "Unit_SpyDrone";
  // Units that cannot be produced in the current phase of the game.
  static constexpr std::array<std::string_view, 1> AwaitingTheirPhase{SpyDroneUnitId};

  // None for ship classes Any and Structure and for family Any.
  static std::optional<std::string_view> For(Core::UnitFamily family, Core::ShipClass shipClass);
  static bool HasProducer(Core::UnitFamily family, Core::ShipClass shipClass);
  // "Raider", "Guardian", "Warship", "Civilian" or "Robot"; none otherwise.
  static std::optional<std::string_view> LaneGroup(Core::UnitFamily family, Core::ShipClass shipClass);
  static bool IsProducibleInCurrentPhase(std::string_view unitId);
};

}  // namespace QuarnHalvane::Economy
