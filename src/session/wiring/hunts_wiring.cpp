/*
 * Constructs the hunt service and the battle resolver from the session's services and settles each
 * up to the time its run carries. The resolver is handed the hunt service's raw pointer, so
 * BuildHunts has to come before BuildBattles. The world, the player's colony and the captains are
 * looked up through lambdas when asked for, so these may change after construction.
 */
#include "session/wiring/hunts_wiring.h"

#include <memory>

#include "core/save/captain_roster_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "fleets/creature_combat_resolver.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/debris_field_store.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {

void HuntsWiring::BuildHunts(SessionServices& s, const GameSaveData*) {
  s.hunts = std::make_unique<Fleets::CreatureHuntService>(
      s.clock, s.database, s.fleetTravel.get(), s.fleetAllocation.get(), s.flux.get(), s.mail.get(),
      [&s]() -> const World::WorldMap* { return s.world.get(); }, [&s] { return s.playerColony; },
      [&s] { return s.buildings->CommandCenterLevel(); });
  s.hunts->SetRemoteAuthority([&s] { return s.ServerDecides(); });
  s.buildings->AddSettleParticipant(s.hunts.get());
}

void HuntsWiring::BuildBattles(SessionServices& s, const GameSaveData*) {
  // Takes the modifier service by dereferencing the production system, which must therefore exist
  // by now.
  s.creatureCombat = std::make_unique<Fleets::CreatureCombatResolver>(
      s.clock, s.database, s.fleetAllocation.get(), s.fleetTravel.get(), s.hunts.get(),
      &s.productionSystem->ModifierService(), s.unitProduction.get(), s.debrisFields.get(), s.mail.get(),
      [&s] { return s.world.get(); }, [&s]() -> const CaptainRosterSaveData* { return s.captains.get(); });
  s.buildings->AddSettleParticipant(s.creatureCombat.get());
}

void HuntsWiring::SettleHunts(SessionServices& s, Run& run) { s.hunts->SettleUpTo(run.now); }

void HuntsWiring::SettleBattles(SessionServices& s, Run& run) { s.creatureCombat->SettleUpTo(run.now); }

}  // namespace QuarnHalvane::Session
