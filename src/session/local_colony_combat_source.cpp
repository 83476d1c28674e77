/*
 * Answers the questions colony attacks ask by reaching through one borrowed pointer to the
 * session. Services come back as plain pointers the caller does not own, null while the session
 * has no such service. Plain values have a fallback instead: NoColony, level 1 or empty totals.
 * The coordinate comes from the session's own field, so it is answered even without a world.
 */
#include "session/local_colony_combat_source.h"

#include <algorithm>

#include "core/save/captain_roster_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "engine/core/argument_error.h"
#include "session/session_services.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {

LocalColonyCombatSource::LocalColonyCombatSource(const SessionServices* session) : session(session) {
  // The getters below follow this pointer unchecked, so null has to be refused here.
  if (session == nullptr) throw Engine::ArgumentNullError("session");
}

int32_t LocalColonyCombatSource::ColonyObjectId() const {
  if (!session->world) return NoColony;
  // Entries may be null and are skipped. Kind and owner must both match, so another player's
  // colony or the local player's other objects do not count.
  for (const std::unique_ptr<World::MapObject>& object : session->world->Objects())
    if (object && object->Kind() == MapObjectKind::Colony && object->OwnerId() == LocalOwnerId)
      return object->ObjectId();
  return NoColony;
}

WorldCoordinate LocalColonyCombatSource::Coordinate() const { return session->playerColony; }

int32_t LocalColonyCombatSource::CommandCentreLevel() const {
  // The level is at least 1: no building manager gives 0 and so 1, while a level of 5 stays 5.
  return std::max(1, session->buildings ? session->buildings->CommandCenterLevel() : 0);
}

Economy::ModifierService* LocalColonyCombatSource::Modifiers() const {
  // Points into the production system, so the result is good only as long as that system is.
  return session->productionSystem ? &session->productionSystem->ModifierService() : nullptr;
}

Defence::GarrisonService* LocalColonyCombatSource::Garrison() const { return session->garrison.get(); }
Defence::ColonyDefenseService* LocalColonyCombatSource::Defense() const { return session->colonyDefense.get(); }
CaptainRosterSaveData* LocalColonyCombatSource::Captains() const { return session->captains.get(); }
Defence::ShieldService* LocalColonyCombatSource::Shield() const { return session->shield.get(); }
Defence::RecoveryProtectionService* LocalColonyCombatSource::Recovery() const {
  return session->recoveryProtection.get();
}
Economy::ResourceInventory* LocalColonyCombatSource::Resources() const { return session->inventory.get(); }

Economy::ProductionBuffer* LocalColonyCombatSource::ProductionBuffer() const {
  return session->productionSystem ? &session->productionSystem->Buffer() : nullptr;
}

Economy::UnitProductionService* LocalColonyCombatSource::Units() const { return session->unitProduction.get(); }
Economy::BuildingManager* LocalColonyCombatSource::Buildings() const { return session->buildings.get(); }

Economy::ResourceTotals LocalColonyCombatSource::NetProductionPerHour() const {
  return session->productionSystem ? session->productionSystem->GetNetPerHour() : Economy::ResourceTotals{};
}

}  // namespace QuarnHalvane::Session
