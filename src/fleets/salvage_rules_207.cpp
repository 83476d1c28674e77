#include "fleets/salvage_rules_207.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/resource_definition.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Fleets {

int32_t SalvageRules207::Deliver(Economy::ResourceInventory& inventory, const Core::ResourceDefinition* resource,
                                 int32_t amount) {
  if (amount < 1) return 0;
  if (resource == nullptr) return amount;
  const double room = std::max(0.0, std::floor(inventory.GetCapacity(resource) - inventory.Get(resource)));
  const int32_t part = room >= amount ? amount : static_cast<int32_t>(room);
  if (part < 1) return amount;
  const double refused = inventory.Add(resource, part);
  if (refused > 0) {
    // Settling must not throw: what the store would not take waits aboard for the next settle.
    Engine::Log::Warning(fmt::format("[SalvageRules207] The store took {0} of {1} {2} it had room for.", part - refused,
                                     part, resource->id));
    return amount - part + static_cast<int32_t>(std::ceil(std::min<double>(refused, part)));
  }
  return amount - part;
}

}  // namespace QuarnHalvane::Fleets
