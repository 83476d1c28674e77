/*
 * Turns the structures still standing into combat groups with a count of 1. Build asks for the
 * barrier, the command centre and the towers in that order and adds those whose helper returns
 * true. A helper that returns false leaves the group it was given untouched. The figures are read
 * at the time of the call, so later damage in the service does not reach a group already built.
 */
#include "defence/colony_defense_snapshot.h"

#include <string>

#include "defence/colony_defense_service.h"

namespace QuarnHalvane::Defence {

namespace {

Combat::ShipGroupSnapshot StructureGroup(std::string id, int32_t tier, double health) {
  Combat::ShipGroupSnapshot group;
  group.UnitId = std::move(id);
  group.ShipClass = Combat::ShipClass::Structure;
  group.Tier = tier;
  group.Count = 1;
  group.Health = health;
  group.Tonnage = 0;
  group.AttackIntervalSeconds = 2;
  return group;
}

}  // namespace

bool ColonyDefenseSnapshot::Barrier(const ColonyDefenseService& defense, Combat::ShipGroupSnapshot& group) {
  if (!defense.BarrierIsUp()) return false;
  group = StructureGroup(BarrierGroupId, defense.StructureReferenceTier(defense.BarrierLevel()),
                         defense.BarrierCurrentHealth());
  // Set after the assignment above, which replaces the whole group.
  group.IsFrontline = true;
  return true;
}

bool ColonyDefenseSnapshot::CommandCentre(const ColonyDefenseService& defense, Combat::ShipGroupSnapshot& group) {
  if (!(defense.CommandCentreCurrentHealth() > 0)) return false;
  group = StructureGroup(CommandCentreGroupId, defense.ReferenceTier(), defense.CommandCentreCurrentHealth());
  group.Defense = defense.CommandCentreDefense();
  return true;
}

bool ColonyDefenseSnapshot::Tower(const ColonyDefenseService& defense, int32_t i, Combat::ShipGroupSnapshot& group) {
  // An unbuilt tower does not count as disabled, so both checks are needed.
  if (!defense.TowerIsBuilt(i) || defense.TowerIsDisabled(i)) return false;
  // Ids count from 1: index 0 ends in "1".
  group = StructureGroup(TowerGroupIdPrefix + std::to_string(i + 1),
                         defense.StructureReferenceTier(defense.TowerLevel(i)), defense.TowerCurrentHealth(i));
  group.Attack = defense.TowerEffectiveAttack(i);
  group.IsBatteryContributor = true;
  return true;
}

std::vector<Combat::ShipGroupSnapshot> ColonyDefenseSnapshot::Build(const ColonyDefenseService* defense) {
  std::vector<Combat::ShipGroupSnapshot> groups;
  if (defense == nullptr) return groups;
  // One variable serves all calls. Each helper that succeeds overwrites it completely, so the
  // barrier's frontline flag does not carry over.
  Combat::ShipGroupSnapshot group;
  if (Barrier(*defense, group)) groups.push_back(group);
  if (CommandCentre(*defense, group)) groups.push_back(group);
  for (int32_t i = 0; i < ColonyDefenseService::TowerCount; ++i)
    if (Tower(*defense, i, group)) groups.push_back(group);
  return groups;
}

}  // namespace QuarnHalvane::Defence
