/*
 * Decides from a travel leg and the current world map whether a colony attack still has the colony
 * and owner it set out against.
 */
#include "colony_attacks/colony_target_liveness.h"

#include "core/save/fleet_save_data.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::ColonyAttacks {

bool ColonyTargetLiveness::IsColonyAttack(const Core::FleetTravelSaveData* leg) {
  return leg != nullptr && leg->Kind == Core::TargetKind::Colony && leg->TargetOwnerId && !leg->TargetOwnerId->empty();
}

bool ColonyTargetLiveness::IsStillTheTarget(const Core::FleetTravelSaveData* leg, const World::WorldMap* world) {
  // The first check also guarantees a non-null leg with a non-empty owner, which the lookup and
  // comparison below rely on.
  if (!IsColonyAttack(leg) || world == nullptr) return false;
  const World::MapObject* target = world->FindObject(leg->TargetObjectId);
  return target != nullptr && target->Kind() == World::MapObjectKind::Colony && target->OwnerId() == leg->TargetOwnerId;
}

}  // namespace QuarnHalvane::ColonyAttacks
