/*
 * Builds the population service and the role allocation, ticks the service, and moves their state
 * to and from the session's own population record. Both restore steps read that record and not the
 * save they are given, so it must hold the loaded values beforehand. SaveRecord writes into the
 * same record and leaves its GameSaveData argument untouched.
 */
#include "session/wiring/population_wiring.h"

#include <memory>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/population/population_allocation.h"
#include "economy/population/population_service.h"
#include "economy/production/production_system.h"
#include "economy/research/research_manager.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "session/wiring/captains_wiring.h"

namespace QuarnHalvane::Session {

void PopulationWiring::BuildService(SessionServices& s, const GameSaveData* save) {
  // Without a save the last settlement time starts at 0.
  s.populationService = std::make_unique<Economy::PopulationService>(
      s.clock, s.buildings.get(), s.inventory.get(), s.database->PopulationResource(),
      save ? save->Population.LastSettledTimestamp : 0, &s.productionSystem->ModifierService());
  s.populationService->SetRemoteAuthority([&s] { return s.ServerColonyEconomy(); });
  s.buildings->AddSettleParticipant(s.populationService.get());
  s.buildings->BuildingChanged().Subscribe(
      [&s](Economy::BuildingInstance&) { s.populationService->RefreshCapacity(); });
  CaptainsWiring::FollowCommandCentre(s);
}

// The allocation settles the colony by the simulation tick before it changes a speed.
void PopulationWiring::BuildAllocation(SessionServices& s, const GameSaveData*) {
  // The lambda reads the clock when it is called, so the tick runs to the moment of the change and
  // not to the moment of construction.
  s.populationAllocation = std::make_unique<Economy::PopulationAllocation>(
      s.clock, s.buildings.get(), s.productionSystem.get(), s.research.get(),
      [&s] { SessionTables::RunTick(s, s.clock->Now()); });
}

void PopulationWiring::RestoreAllocation(SessionServices& s, const GameSaveData&) {
  s.populationAllocation->Load(&s.population->RoleAllocation);
}

void PopulationWiring::RestoreService(SessionServices& s, const GameSaveData&) {
  const PopulationSaveData& saved = *s.population;
  // Only the total and the four roles come back here: the settlement time went in through the
  // constructor, and the saved capacity is not read.
  s.populationService->Restore(saved.Population, saved.Workers, saved.Engineers, saved.Scientists, saved.Military);
}

void PopulationWiring::Tick(SessionServices& s, Run&) { s.populationService->Tick(); }

void PopulationWiring::SaveRecord(SessionServices& s, GameSaveData&) {
  PopulationSaveData& record = *s.population;
  const Economy::PopulationService& population = *s.populationService;
  record.Population = population.CurrentPopulation();
  record.Capacity = population.Capacity();
  record.LastSettledTimestamp = population.LastSettledTimestamp();
  record.Workers = population.Workers();
  record.Engineers = population.Engineers();
  record.Scientists = population.Scientists();
  record.Military = population.Military();
  record.RoleAllocation = s.populationAllocation->Capture();
}

}  // namespace QuarnHalvane::Session
