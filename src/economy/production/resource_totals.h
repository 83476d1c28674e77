#pragma once

#include <cstddef>
#include <vector>

#include "core/resource_amount.h"

namespace QuarnHalvane::Economy {

// An amount per resource, each resource once, in order of first appearance: rates per hour,
// granted and wasted amounts. Entries without a resource are never kept.
class ResourceTotals {
 public:
  ResourceTotals() = default;

  // Adds to the resource's entry, creating it at the end; a null resource is ignored.
  void Add(const Core::ResourceDefinition* resource, double amount);
  // Adds every entry of other, in its order.
  void Merge(const ResourceTotals& other);
  // The same entries without those whose amount is 0.
  ResourceTotals WithoutZeros() const;

  // 0 for a resource without an entry or for null.
  double Get(const Core::ResourceDefinition* resource) const;
  bool Contains(const Core::ResourceDefinition* resource) const;
  bool Empty() const { return entries.empty(); }
  std::size_t Size() const { return entries.size(); }
  const std::vector<Core::ResourceAmount>& Entries() const { return entries; }
  auto begin() const { return entries.begin(); }
  auto end() const { return entries.end(); }

 private:
  std::vector<Core::ResourceAmount> entries;
};

}  // namespace QuarnHalvane::Economy
