#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {
struct ResourceDefinition;
}

namespace QuarnHalvane::Economy {
class ResourceInventory;
}

namespace QuarnHalvane::Fleets {

// The rules of salvage that do not depend on a mission. Pure but for the inventory handed in.
struct SalvageRules207 {
  // Hands the colony's store at most its free room of the amount and returns what is left
  // aboard: all of it for a missing resource, nothing for an amount below 1. A store that takes
  // less than its room is logged, and the rest stays aboard.
  static int32_t Deliver(Economy::ResourceInventory& inventory, const Core::ResourceDefinition* resource,
                         int32_t amount);
};

}  // namespace QuarnHalvane::Fleets
