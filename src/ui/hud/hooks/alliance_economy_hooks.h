#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/resource_amount.h"
#include "engine/core/routine.h"
#include "engine/json/json_value.h"

namespace Engine::UI {
class RectTransform;
}

namespace QuarnHalvane::UI {

// HudHooks: the alliance economy. The alliance screens' road for an action (it sets and clears
// allianceEconomyBusy itself and leaves its failure in allianceEconomyError; an empty slot gives
// no routine), the notice of that failure on the open sheet (the colony action road fills it),
// the unit production cost lowered by the alliance fund (none leaves the lanes' own cost), and
// the fund support toggle with the economy status under a military unit's choice, redrawing its
// screen when toggled (none draws neither).
struct AllianceEconomyHooks {
  std::function<Engine::Routine(std::string action, Engine::Json::Value payload, std::function<void()> redraw)>
      AllianceOperation;
  std::function<void()> AllianceEconomyStatus;
  std::function<std::optional<std::vector<Core::ResourceAmount>>(const std::string& unit, int32_t tier, int32_t count)>
      FundProductionCost;
  std::function<void(Engine::UI::RectTransform& parent, std::function<void()> redraw)> FundSupportToggle;
};

}  // namespace QuarnHalvane::UI
