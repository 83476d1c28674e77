#pragma once

#include <cstdint>

namespace QuarnHalvane::Economy {

// The answer of every building check and action. Screens compare the numbers, so they are
// fixed: NoFreeBuilder is 100, not 12.
enum class BuildingActionResult : int32_t {
  Success = 0,
  // Unknown kind, a building not managed here, no authored level, or nothing to act on.
  UnknownDefinition = 1,
  DisabledInCurrentPhase = 2,
  CommandCenterLevelTooLow = 3,
  // A prerequisite building, a Command Centre requirement or a research requirement is missing.
  PrerequisiteNotMet = 4,
  // No more instances or sub-units allowed.
  InstanceLimitReached = 5,
  // Every authored slot is taken.
  SlotOccupied = 6,
  // A job already runs, or the building is still under its first construction.
  AlreadyBusy = 7,
  MaxLevelReached = 8,
  CannotAfford = 9,
  // The kind has no authored slot, or its slot is not buildable ground.
  InvalidSlot = 10,
  // A sub-unit cannot rise above its building's level.
  BuildingLevelTooLow = 11,
  NoFreeBuilder = 100,
};

}  // namespace QuarnHalvane::Economy
