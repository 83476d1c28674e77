#pragma once

#include <span>
#include <vector>

#include "fleets/fleet_unit_request.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct FleetSlotSaveData;
struct UnitInventoryEntry;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Fleets {

// The first selection offered for a march slot that holds nothing yet.
struct DispatchFleetSuggestion {
  // Ready hulls up to the capacity (a negative or unbounded one counts as 0), ships before
  // robots, highest tier first: haulers only when gathering, else the hulls a hunt admits. A
  // hunt is offered nothing unless an ordinary warship is among it; robots join only after
  // one. Empty unless the slot exists, is Empty and carries no units and no cargo.
  static std::vector<FleetUnitRequest> ForEmptySlot(const Core::FleetSlotSaveData* slot,
                                                    std::span<const Core::UnitInventoryEntry> inventory,
                                                    const Core::GameDatabase& database, double capacity, bool gather);
};

}  // namespace QuarnHalvane::Fleets
