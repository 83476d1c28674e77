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
// the unit production cost lowered by the alliance fund (none leaves the lanes' own cost), the
// fund support toggle with the economy status under a military unit's choice, redrawing its
// screen when toggled (none draws neither), and the committee's command road: it sends the action
// to the server and runs `after` (the committee event screens fill it; `local` is what they may
// run instead while the committee runs locally).
struct AllianceEconomyHooks {
  std::function<Engine::Routine(std::string action, Engine::Json::Value payload, std::function<void()> redraw)>
      AllianceOperation;
  std::function<void()> AllianceEconomyStatus;
  std::function<std::optional<std::vector<Core::ResourceAmount>>(const std::string& unit, int32_t tier, int32_t count)>
      FundProductionCost;
  std::function<void(Engine::UI::RectTransform& parent, std::function<void()> redraw)> FundSupportToggle;
  std::function<void(const std::string& action, const Engine::Json::Value& input, std::function<void()> local,
                     std::function<void()> after)>
      CommitteeAction;
};

}  // namespace QuarnHalvane::UI
