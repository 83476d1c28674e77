/*
 * Picks the enemy multiplier from the signal's kind; only deep signals also weigh route and
 * Command Centre level. A balanced deep signal at level 20 gives 1.075 * 1.25 = 1.34375.
 */
#include "exploration/signal_combat_budget.h"

namespace QuarnHalvane::Exploration {

double SignalCombatBudget::For(Core::SignalKind kind, int32_t commandCentre, Core::SignalRoute route) {
  if (kind == Core::SignalKind::Colossal) return 5.0;
  if (kind != Core::SignalKind::Deep) return 1.0;
  double routeFactor = 0.85;
  if (route == Core::SignalRoute::Balanced) routeFactor = 1.075;
  if (route == Core::SignalRoute::Dangerous) routeFactor = 1.225;
  double levelFactor = 1.5;
  if (commandCentre < 15) {
    levelFactor = 0.75;
  } else if (commandCentre < 20) {
    levelFactor = 1.0;
  } else if (commandCentre < 25) {
    levelFactor = 1.25;
  }
  return routeFactor * levelFactor;
}

}  // namespace QuarnHalvane::Exploration
