/*
 * Builds the exploration manager and later hands it the colony as a bundle of pointers and
 * callbacks. The pointers are read once in AttachNetwork, so the services behind them must exist
 * by then; the callbacks look theirs up when called. After that the manager is driven from two
 * sides: Settle in the tick, and NextSignalBoundary with SettleNetworkAt for steps that fall due
 * at a set time.
 */
#include "session/wiring/exploration_wiring.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "arena/arena_session.h"
#include "core/game_database.h"
#include "core/save/arena_cosmetics.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/game_save_data.h"
#include "core/save/player_progression_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/population/population_service.h"
#include "economy/production/production_system.h"
#include "economy/units/unit_production_service.h"
#include "exploration/exploration_captain_source.h"
#include "exploration/exploration_manager.h"
#include "fleets/creature_combat_resolver.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "quests/quest_service.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "session/wiring/arena_wiring.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {

void ExplorationWiring::Build(SessionServices& s, const GameSaveData*) {
  s.exploration = std::make_unique<Exploration::ExplorationManager>(*s.clock, *s.flux);
  // The captain source points at the manager, so the manager is made first. FleetsWiring registers
  // this source with the captain allocation.
  s.explorationCaptains = std::make_unique<Exploration::ExplorationCaptainSource>(s.exploration.get());
}

void ExplorationWiring::AttachNetwork(SessionServices& s, const GameSaveData*) {
  Exploration::ExplorationManager::SignalColony colony;
  colony.Database = s.database;
  colony.Slots = s.fleetAllocation.get();
  colony.Travel = s.fleetTravel.get();
  colony.Units = s.unitProduction.get();
  colony.World = [&s]() -> const World::WorldMap* { return s.world.get(); };
  colony.ColonyCell = [&s] { return s.playerColony; };
  colony.CommandCentre = [&s] { return s.buildings->CommandCenterLevel(); };
  // A signal order is written at once, so that its request id survives a crash before the autosave.
  colony.SaveGame = [&s] {
    if (s.saveNow) s.saveNow();
  };
  // Never below 1: a stored 0 reads as 1, a stored 4 stays 4, and a session without progression
  // gives 1.
  colony.DeepestRegion = [&s] { return s.progression ? std::max(1, s.progression->DeepestRegionReached) : 1; };
  // A mission steps at its own time: the people and the fleets are brought there first.
  colony.BringUpTo = [&s](int64_t at) {
    if (s.populationService) s.populationService->SettleUpTo(at);
    if (s.fleetTravel) s.fleetTravel->SettleTravelUpTo(at, true);
  };
  colony.GatheringMultiplier = [&s](std::string_view resource, int64_t at) -> double {
    return s.productionSystem->ModifierService().GetMultiplier(ModifierTarget::ResourceGathering, at, resource);
  };
  colony.Battles = s.creatureCombat.get();
  colony.Inventory = s.inventory.get();
  colony.Population = s.populationService.get();
  colony.Roster = [&s] { return s.captains.get(); };
  colony.RecordExploration = [&s](const std::string& id, int64_t day) {
    if (s.quests) s.quests->RecordExploration(id, day);
  };
  // The pointer leads into the record the arena's rewards hold, not into a temporary copy, so an
  // award written through it stays. Null without an arena.
  colony.Cosmetics = [&s]() -> Core::IArenaCosmetics* {
    Arena::ArenaSession* arena = ArenaOf(s);
    return arena != nullptr ? &arena->Rewards().Capture().Cosmetics : nullptr;
  };
  // The colony goes in before the network, so the link finds it in place. The bundle is moved from
  // here and must not be used afterwards.
  s.exploration->AttachColony(std::move(colony));
  // The database keeps the catalogue it built, so a new session does not read the level tables again.
  s.exploration->AttachNetwork(s.world ? s.world->Seed() : 1,
                               s.database ? s.database->SignalReferences() : SignalCatalog{},
                               [&s] { return s.serverClientConfigured && s.serverClientConfigured(); });
}

int64_t ExplorationWiring::NextSignalBoundary(const SessionServices& s, int64_t at) {
  // The largest value stands for no boundary, so a caller taking the nearest of several is not
  // held back: the smaller of 500 and this is 500.
  return s.exploration ? s.exploration->NextSignalBoundaryAfter(at) : std::numeric_limits<int64_t>::max();
}

void ExplorationWiring::SettleNetworkAt(SessionServices& s, int64_t at) {
  if (s.exploration) s.exploration->SettleNetwork(at);
}

void ExplorationWiring::Restore(SessionServices& s, const GameSaveData& data) {
  s.exploration->LoadFromSnapshot(&data.Exploration);
}

void ExplorationWiring::Settle(SessionServices& s, Run&) {
  // The run's time is not passed on, as the manager was given the clock in Build. Without
  // progression the VIP level counts as 0.
  s.exploration->Settle(s.progression ? s.progression->VipLevel : 0);
}

void ExplorationWiring::Save(SessionServices& s, GameSaveData& data) { data.Exploration = s.exploration->ToSnapshot(); }

}  // namespace QuarnHalvane::Session
