#pragma once

#include <string>

namespace QuarnHalvane::Core {

struct ResourceDefinition;

// An amount of one resource: an entry of a cost, a rate or a bonus list. Lists may name a
// resource more than once; consumers add such entries up.
struct ResourceAmount {
  // May be unset; the definition is owned by the GameDatabase.
  const ResourceDefinition* resource = nullptr;
  double amount = 0.0;

  bool IsValid() const { return resource != nullptr; }
  ResourceAmount WithAmount(double newAmount) const { return {resource, newAmount}; }
  ResourceAmount Scaled(double multiplier) const { return {resource, amount * multiplier}; }

  // "12.5 Metal": the amount with at most two decimals in the current culture, a space and
  // the resource's shown name, or "<unassigned>" in place of the name without a resource.
  std::string ToString() const;
};

}  // namespace QuarnHalvane::Core
