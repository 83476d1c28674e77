/*
 * Stores one reserve line per resource id and answers lookups with a copy, or with zeros.
 */
#include "colony_attacks/protected_reserve.h"

#include "core/resource_definition.h"

namespace QuarnHalvane::ColonyAttacks {

void ProtectedReserve::Set(std::string_view resourceId, const ProtectedReserveLine& line) {
  if (resourceId.empty()) return;
  // Replaces an earlier line for the id instead of adding to it.
  lines.insert_or_assign(std::string(resourceId), line);
}

ProtectedReserveLine ProtectedReserve::Line(std::string_view resourceId) const {
  const auto found = lines.find(resourceId);
  return found == lines.end() ? ProtectedReserveLine{} : found->second;
}

double ProtectedReserve::ProtectedAmount(const Core::ResourceDefinition* resource) const {
  // Goes through the id, so both overloads agree.
  return resource == nullptr ? 0 : ProtectedAmount(resource->id);
}

}  // namespace QuarnHalvane::ColonyAttacks
