#pragma once

#include <cstdint>

#include "core/save/exploration_save_data.h"

namespace QuarnHalvane::Exploration {

// The multiplier of the enemy fleet a signal's battle meets.
class SignalCombatBudget {
 public:
  static double For(Core::SignalKind kind, int32_t commandCentre, Core::SignalRoute route);
};

}  // namespace QuarnHalvane::Exploration
