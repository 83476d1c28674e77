#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/resource_amount.h"

namespace QuarnHalvane::UI {

// Which costs a cost row shows, and in what order: the rule the widgets and the screens that
// price an action share.

// "Metal" 0, "Ionex" 1, "Water" 2, "EnergyCrystal" 3, any other 4.
int32_t CostResourceOrder(std::string_view resourceId);
// The amounts a cost row shows (a resource and a positive, finite amount) in that order of
// resources; equal ranks keep their order.
std::vector<Core::ResourceAmount> ShownCosts(std::span<const Core::ResourceAmount> costs);

}  // namespace QuarnHalvane::UI
