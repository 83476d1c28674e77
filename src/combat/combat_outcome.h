#pragma once

#include <cstdint>

namespace QuarnHalvane::Combat {

// How a battle ended, seen from the attacker.
enum class CombatOutcome : int32_t {
  Victory = 0,
  VictoryByRetreat = 1,
  Draw = 2,
  DefeatByRetreat = 3,
  Defeat = 4,
};

// What kind of fight a battle is; rulesets and reports read it.
enum class CombatMode : int32_t {
  Expedition = 0,
  Dungeon = 1,
  Arena = 2,
  Pvp = 3,
};

}  // namespace QuarnHalvane::Combat
