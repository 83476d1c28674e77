/*
 * Reduces a price list to the entries worth drawing and puts them in one fixed resource order.
 */
#include "ui/hud/rules/shown_costs.h"

#include <algorithm>
#include <cmath>

#include "core/resource_definition.h"

namespace QuarnHalvane::UI {

int32_t CostResourceOrder(std::string_view resourceId) {
  if (resourceId == "Metal") return 0;
  if (resourceId == "Ionex") return 1;
  if (resourceId == "Water") return 2;
  if (resourceId == "EnergyCrystal") return 3;
  return 4;
}

std::vector<Core::ResourceAmount> ShownCosts(std::span<const Core::ResourceAmount> costs) {
  std::vector<Core::ResourceAmount> shown;
  // The sort below reads `resource->id`, so entries without a resource must be dropped here first.
  // An amount of 0, a negative one, NaN or infinity is dropped too.
  for (const Core::ResourceAmount& cost : costs)
    if (cost.IsValid() && std::isfinite(cost.amount) && cost.amount > 0) shown.push_back(cost);
  std::stable_sort(shown.begin(), shown.end(), [](const Core::ResourceAmount& a, const Core::ResourceAmount& b) {
    return CostResourceOrder(a.resource->id) < CostResourceOrder(b.resource->id);
  });
  return shown;
}

}  // namespace QuarnHalvane::UI
