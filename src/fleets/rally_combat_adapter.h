#pragma once

#include <cstdint>
#include <vector>

#include "combat/combat_outcome.h"
#include "combat/combat_report.h"
#include "combat/combat_setup.h"
#include "combat/fleet_snapshot.h"

namespace QuarnHalvane::Fleets {

// Several fleets fighting as one side: a rally attacking, or defenders holding a colony together.
// The members are merged into one snapshot for the battle, and the merged side of the report is
// split back into one side per member, so that each member's own losses, robots and bonuses can
// be applied. The online game's rallies and garrison battles are fought by the server; nothing in
// the game calls this yet.
//
// Invalid members are programming errors and throw (argument errors with the texts below and those
// of FleetSnapshot::Validate, Engine::InvalidOperationError for robot pools that cannot merge);
// nothing is applied before a throw.
struct RallyCombatAdapter {
  using Members = std::vector<const Combat::FleetSnapshot*>;
  using Sides = std::vector<Combat::CombatReportSide>;

  static constexpr const char* RallyOwnerId = "rally";
  static constexpr const char* GarrisonOwnerId = "garrison";
  static constexpr const char* NoMembersMessage = "Rally has no arrived participants.";
  static constexpr const char* MissingMemberMessage = "Rally participant is missing.";
  static constexpr const char* RobotIntervalsMessage = "Rally robot intervals need distinct engine pools.";

  static Combat::CombatSetup CreateSetup(const Members& members, const Combat::FleetSnapshot* defender, int64_t at);

  static Sides Resolve(const Members& members, const Combat::FleetSnapshot* defender, int64_t at,
                       Combat::CombatReport& report);
  static Sides Resolve(const Members& members, const Combat::FleetSnapshot* defender, int64_t at,
                       Combat::CombatMode mode, Combat::CombatReport& report);
  static Sides ResolvePvpStructure(const Members& members, const Combat::FleetSnapshot* defender, int64_t at,
                                   Combat::CombatReport& report);
  static Sides Defend(const Members& members, const Combat::FleetSnapshot* attacker, int64_t at,
                      Combat::CombatReport& report);
  // The attackers' sides; the defenders' go to `defenderSides`.
  static Sides ResolveGarrison(const Members& attackers, const Members& defenders, int64_t at, Sides& defenderSides,
                               Combat::CombatReport& report);

  // Each member's share of the lost robots: the floor of its proportion, the rest one each by the
  // largest remainders, ties to the earlier member.
  static std::vector<int> SplitRobotLosses(int lost, const std::vector<int>& counts);
};

}  // namespace QuarnHalvane::Fleets
