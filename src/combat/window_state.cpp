/*
 * Picks the health that a window watches and uses up the windows a combined salvo has read, once
 * each however many groups read them.
 */
#include "combat/window_state.h"

#include <algorithm>

#include "combat/combat_state.h"

namespace QuarnHalvane::Combat {

void CombatWindows::Touch(TouchedWindows& touched, WindowState& window) {
  if (std::find(touched.begin(), touched.end(), &window) == touched.end()) touched.push_back(&window);
}

// An index that names no group falls back to the whole side, preferring the loop's stored ratio.
double CombatWindows::WatchedHealth(const SideState& side, int conditionGroup) {
  if (conditionGroup >= 0 && conditionGroup < static_cast<int>(side.Groups.size())) {
    return side.Groups[static_cast<size_t>(conditionGroup)].HealthRatio();
  }
  return side.LoopHealthRatio ? *side.LoopHealthRatio : side.HealthRatio();
}

void CombatWindows::Settle(const TouchedWindows& touched) {
  for (WindowState* window : touched) {
    if (window->IsEdgeTriggered()) {
      window->Disarm();
    } else {
      window->Spend();
    }
  }
}

}  // namespace QuarnHalvane::Combat
