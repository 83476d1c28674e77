#pragma once

#include <cstdint>
#include <string_view>

#include "colony_attacks/pvp_battle_result.h"
#include "combat/fleet_snapshot.h"

namespace QuarnHalvane::Defence {
class ColonyDefenseService;
}

namespace QuarnHalvane::ColonyAttacks {

// One colony battle in the library's PvP ruleset, and its structure losses written back.
class PvpBattleKernel {
 public:
  static constexpr const char* InvalidBattle = "Two distinct colony owners and a battle identity are required.";

  // Throws Engine::ArgumentError without two fleets of distinct, named owners and an id; the
  // library throws for fleets it refuses.
  static PvpBattleResult Fight(std::string_view reportId, int64_t timestamp, const Combat::FleetSnapshot* attacker,
                               const Combat::FleetSnapshot* defender);
  // Each structure group's end health onto its structure; other ids change nothing.
  static void ApplyStructures(Defence::ColonyDefenseService* defense, const Combat::CombatReportSide* side);
};

}  // namespace QuarnHalvane::ColonyAttacks
