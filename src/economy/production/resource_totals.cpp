/*
 * Sums amounts per resource in one vector, found by scanning for the same resource pointer. Merge
 * goes through Add, so a resource that turns up again joins its existing entry and keeps its
 * place.
 */
#include "economy/production/resource_totals.h"

#include <algorithm>

namespace QuarnHalvane::Economy {

void ResourceTotals::Add(const Core::ResourceDefinition* resource, double amount) {
  if (resource == nullptr) return;
  for (Core::ResourceAmount& entry : entries) {
    if (entry.resource == resource) {
      entry.amount += amount;
      return;
    }
  }
  entries.push_back({resource, amount});
}

void ResourceTotals::Merge(const ResourceTotals& other) {
  for (const Core::ResourceAmount& entry : other.entries) Add(entry.resource, entry.amount);
}

// Copies entries directly instead of calling Add, because they are already unique. The comparison
// with 0 is exact: 5 and -5 cancel and the entry goes, while a tiny rounding remainder stays.
ResourceTotals ResourceTotals::WithoutZeros() const {
  ResourceTotals result;
  for (const Core::ResourceAmount& entry : entries) {
    if (entry.amount != 0.0) result.entries.push_back(entry);
  }
  return result;
}

double ResourceTotals::Get(const Core::ResourceDefinition* resource) const {
  auto found = std::find_if(entries.begin(), entries.end(),
                            [resource](const Core::ResourceAmount& entry) { return entry.resource == resource; });
  return found != entries.end() ? found->amount : 0.0;
}

bool ResourceTotals::Contains(const Core::ResourceDefinition* resource) const {
  return resource != nullptr &&
         std::any_of(entries.begin(), entries.end(),
                     [resource](const Core::ResourceAmount& entry) { return entry.resource == resource; });
}

}  // namespace QuarnHalvane::Economy
