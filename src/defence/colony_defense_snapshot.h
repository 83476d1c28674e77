#pragma once

#include <vector>

#include "combat/fleet_snapshot.h"

namespace QuarnHalvane::Defence {

class ColonyDefenseService;

// The standing structures as battle groups of the class Structure: a downed structure takes no
// part until repaired, and a tower's attack falls with its health.
class ColonyDefenseSnapshot {
 public:
  static constexpr const char* CommandCentreGroupId = "Structure_CommandCentre";
  static constexpr const char* BarrierGroupId = "Structure_Barrier";
  static constexpr const char* TowerGroupIdPrefix = "Structure_Tower";

  // Barrier, command centre, then towers 1 to 4; empty without a defence service.
  static std::vector<Combat::ShipGroupSnapshot> Build(const ColonyDefenseService* defense);

  static bool Barrier(const ColonyDefenseService& defense, Combat::ShipGroupSnapshot& group);
  static bool CommandCentre(const ColonyDefenseService& defense, Combat::ShipGroupSnapshot& group);
  static bool Tower(const ColonyDefenseService& defense, int32_t i, Combat::ShipGroupSnapshot& group);
};

}  // namespace QuarnHalvane::Defence
