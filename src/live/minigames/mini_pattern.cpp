/*
 * Builds an attack pattern from its script and derives its start tick, lowest level, shot budget
 * and shooter kinds.
 */
#include "live/minigames/mini_pattern.h"

#include <algorithm>
#include <utility>

namespace QuarnHalvane::Live {

// Seconds become ticks at 60 each: 120 gives MinTick 7200 and tier 4, whatever defense says.
MiniPattern::MiniPattern(std::string id, std::int32_t seconds, std::vector<std::int32_t> families,
                         std::vector<std::int32_t> sectors, std::vector<std::int32_t> timeline, std::int32_t cooldown,
                         std::int32_t defense)
    : Id(std::move(id)),
      MinTick(seconds * 60),
      MinDefenseTier(seconds >= 120 ? 4 : defense),
      Cooldown(cooldown),
      Families(std::move(families)),
      Sectors(std::move(sectors)),
      Timeline(std::move(timeline)) {
  // Families 0, 4, 4 give a budget of 1 + 2 + 2 = 5 and the shooters Drone, Turret.
  for (const std::int32_t family : Families) {
    ProjectileBudget += family == 4 ? 2 : 1;
    const MiniBodyKind shooter = ShooterOf(family);
    if (std::find(AllowedEnemies.begin(), AllowedEnemies.end(), shooter) == AllowedEnemies.end()) {
      AllowedEnemies.push_back(shooter);
    }
  }
}

// Any family other than 0 or 1 falls to the turret, including values outside the known ones.
MiniBodyKind MiniPattern::ShooterOf(std::int32_t family) {
  if (family == 0) return MiniBodyKind::Drone;
  if (family == 1) return MiniBodyKind::Rapid;
  return MiniBodyKind::Turret;
}

}  // namespace QuarnHalvane::Live
