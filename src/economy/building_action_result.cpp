/*
 * Maps a building action result to the spelling of its enumerator; the views point to string
 * literals, so they stay valid for the whole run.
 */
#include "economy/building_action_result.h"

namespace QuarnHalvane::Economy {

std::string_view BuildingActionResultName(BuildingActionResult result) {
  // There is no default label, so a compiler that warns of unhandled enumerators can point out a
  // new one.
  switch (result) {
    case BuildingActionResult::Success: return "Success";
    case BuildingActionResult::UnknownDefinition: return "UnknownDefinition";
    case BuildingActionResult::DisabledInCurrentPhase: return "DisabledInCurrentPhase";
    case BuildingActionResult::CommandCenterLevelTooLow: return "CommandCenterLevelTooLow";
    case BuildingActionResult::PrerequisiteNotMet: return "PrerequisiteNotMet";
    case BuildingActionResult::InstanceLimitReached: return "InstanceLimitReached";
    case BuildingActionResult::SlotOccupied: return "SlotOccupied";
    case BuildingActionResult::AlreadyBusy: return "AlreadyBusy";
    case BuildingActionResult::MaxLevelReached: return "MaxLevelReached";
    case BuildingActionResult::CannotAfford: return "CannotAfford";
    case BuildingActionResult::InvalidSlot: return "InvalidSlot";
    case BuildingActionResult::BuildingLevelTooLow: return "BuildingLevelTooLow";
    case BuildingActionResult::NoFreeBuilder: return "NoFreeBuilder";
  }
  // Reached by a number that matches no enumerator, such as 12 cast to the type.
  return "Unknown";
}

}  // namespace QuarnHalvane::Economy
