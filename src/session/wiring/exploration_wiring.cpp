#include "session/wiring/exploration_wiring.h"

#include <algorithm>
#include <memory>

#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "core/save/player_progression_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/units/unit_production_service.h"
#include "exploration/exploration_captain_source.h"
#include "exploration/exploration_manager.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "session/session_vocabulary.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {

void ExplorationWiring::Build(SessionServices& s, const GameSaveData*) {
  s.exploration = std::make_unique<Exploration::ExplorationManager>(*s.clock, *s.flux);
  s.explorationCaptains = std::make_unique<Exploration::ExplorationCaptainSource>(s.exploration.get());
}

void ExplorationWiring::AttachNetwork(SessionServices& s, const GameSaveData*) {
  s.exploration->AttachColony({s.database, s.fleetAllocation.get(), s.fleetTravel.get(), s.unitProduction.get(),
                               [&s]() -> const World::WorldMap* { return s.world.get(); },
                               [&s] { return s.playerColony; }, [&s] { return s.buildings->CommandCenterLevel(); },
                               [&s] { return s.progression ? std::max(1, s.progression->DeepestRegionReached) : 1; }});
  // The database keeps the catalogue it built, so a new session does not read the level tables again.
  s.exploration->AttachNetwork(s.world ? s.world->Seed() : 1,
                               s.database ? s.database->SignalReferences() : SignalCatalog{},
                               [&s] { return s.serverClientConfigured && s.serverClientConfigured(); });
}

void ExplorationWiring::Restore(SessionServices& s, const GameSaveData& data) {
  s.exploration->LoadFromSnapshot(&data.Exploration);
}

void ExplorationWiring::Settle(SessionServices& s, Run&) {
  s.exploration->Settle(s.progression ? s.progression->VipLevel : 0);
}

void ExplorationWiring::Save(SessionServices& s, GameSaveData& data) { data.Exploration = s.exploration->ToSnapshot(); }

}  // namespace QuarnHalvane::Session
