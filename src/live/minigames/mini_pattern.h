#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "live/minigames/mini_records.h"

namespace QuarnHalvane::Live {

// One scripted Shield Ricochet attack: its events fire the shot families from the sectors at
// the offsets of the timeline.
struct MiniPattern {
  std::string Id;
  std::int32_t MinTick = 0;
  // The lowest endless level it runs at; patterns of two minutes or more wait for level 4.
  std::int32_t MinDefenseTier = 0;
  // Shots it needs in flight: a split shot counts twice.
  std::int32_t ProjectileBudget = 0;
  std::int32_t Cooldown = 0;
  // The scheduler chooses uniformly and never reads it.
  std::int32_t Weight = 1;
  // The shooter kinds the events need, each once, in order of first use.
  std::vector<MiniBodyKind> AllowedEnemies;
  std::vector<std::int32_t> Families;
  std::vector<std::int32_t> Sectors;
  std::vector<std::int32_t> Timeline;

  MiniPattern(std::string id, std::int32_t seconds, std::vector<std::int32_t> families,
              std::vector<std::int32_t> sectors, std::vector<std::int32_t> timeline, std::int32_t cooldown,
              std::int32_t defense);

  // The shooter that fires a shot family: drones the normal shots, rapids the fast ones,
  // turrets the rest.
  static MiniBodyKind ShooterOf(std::int32_t family);
};

}  // namespace QuarnHalvane::Live
