/*
 * Creates the colony's building objects, fills them from a save or seeds a new colony, and copies
 * their state back out on saving. The constructors take raw pointers from the session's owning
 * pointers, so order matters: grid, inventory, production system and prologue come before the
 * building manager, and the manager before might and the cell map. A step run too early would hand
 * over null. Command Centre level and second builder are kept in the progression as well as in the
 * manager, and saving brings the progression up to date.
 */
#include "session/wiring/buildings_wiring.h"

#include <memory>
#include <string>

#include "core/building_definition.h"
#include "core/colony_cell_map.h"
#include "core/colony_grid.h"
#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/might_calculator.h"
#include "economy/buildings/prologue_support.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "engine/log/log.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

void BuildingsWiring::BuildPrologue(SessionServices& s, const GameSaveData*) {
  s.prologue = std::make_unique<Economy::PrologueSupport>();
}

void BuildingsWiring::BuildColonyGrid(SessionServices& s, const GameSaveData*) {
  s.grid = std::make_unique<ColonyGrid>(ColonyGrid::DefaultSize, s.cellSize);
}

void BuildingsWiring::BuildBuildingManager(SessionServices& s, const GameSaveData*) {
  s.buildings = std::make_unique<Economy::BuildingManager>(s.database, s.clock, s.inventory.get(),
                                                           s.productionSystem.get(), s.grid.get());
  // Both this and the milestone callback below look at the session when called, so they follow a
  // progression or authority that changes after the build.
  s.buildings->SetRemoteAuthority([&s] { return s.ServerColonyEconomy(); });
  s.buildings->SetPrologue(s.prologue.get());
  s.buildings->SetFlexibleResourceKind(
      [](const std::string& kind) { return Economy::ResourceEnergyAllocations::IsFlexible(kind); });
  s.buildings->SetCommandCentreFiveReached([&s](int64_t at) {
    // Only the first time is kept: a stamp below 1 means not yet reached, so once 1000 is stored a
    // later call with 2000 changes nothing. Without a progression nothing is recorded.
    if (s.progression && s.progression->FirstReachedCommandCentreFiveTimestamp < 1)
      s.progression->FirstReachedCommandCentreFiveTimestamp = at;
  });
}

void BuildingsWiring::BuildMight(SessionServices& s, const GameSaveData*) {
  s.might = std::make_unique<Economy::MightCalculator>(s.buildings.get());
}

void BuildingsWiring::BuildCellMap(SessionServices& s, const GameSaveData*) {
  s.cells = std::make_unique<ColonyCellMap>(s.grid.get(), s.buildings.get());
}

void BuildingsWiring::RestoreBuildings(SessionServices& s, const GameSaveData& data) {
  s.buildings->LoadFromSnapshot(data.Buildings);
}

// The save is not read here; the refresh works from the buildings already in the manager, so it
// belongs after RestoreBuildings.
void BuildingsWiring::RefreshStorageCapacity(SessionServices& s, const GameSaveData&) {
  s.buildings->RefreshStorageCapacity();
}

void BuildingsWiring::RefreshStorageCapacity(SessionServices& s) { s.buildings->RefreshStorageCapacity(); }

void BuildingsWiring::RestoreResearchMight(SessionServices& s, const GameSaveData&) {
  // Might is handed a figure once, not a link to the research, so the research must be restored
  // before this runs.
  s.might->SetResearchMight(s.research->GetResearchMight());
}

void BuildingsWiring::RestoreSecondBuilder(SessionServices& s, const GameSaveData&) {
  // Needs the progression in place, as it is read without a null check.
  s.buildings->SetSecondBuilderOwned(s.progression->SecondBuilderOwned);
}

void BuildingsWiring::RestorePrologue(SessionServices& s, const GameSaveData& data) {
  // A save without a prologue record is passed on as null, leaving that case to LoadFrom.
  s.prologue->LoadFrom(data.PrologueSupport ? &*data.PrologueSupport : nullptr);
}

void BuildingsWiring::StartPrologue(SessionServices& s) { s.prologue->StartNew(); }

// Either failure below is logged and returns before Create, so the session carries on with a
// colony that has no Command Centre.
void BuildingsWiring::SeedCommandCentre(SessionServices& s) {
  const BuildingDefinition* centre = s.database->CommandCenter();
  if (!centre) {
    Engine::Log::Error("[GameSession] No Command Centre in the database, so a new colony has nothing to start from.",
                       SessionTables::LogContext);
    return;
  }
  const auto cell = s.buildings->NextFixedSlot(centre);
  if (!cell) {
    Engine::Log::Error("[GameSession] '" + centre->id +
                           "' has no free authored slot, so a new colony cannot be seeded. Run Tools > Quarn Halvane "
                           "> Validate Layout.",
                       SessionTables::LogContext);
    return;
  }
  s.buildings->Create(centre, *cell, 1, ConstructionState::Idle);
}

void BuildingsWiring::CompleteConstructions(SessionServices& s, Run&) { s.buildings->CompleteFinishedConstructions(); }

void BuildingsWiring::ReconcileOffline(SessionServices& s, Run& run) {
  // Replaces whatever report the run held, so later steps of the same run see this one.
  run.report = s.buildings->ReconcileOfflineProgress();
}

void BuildingsWiring::SaveProgression(SessionServices& s, GameSaveData&) {
  // These go into the live progression and the save argument stays unused, so a step that copies
  // the progression into the save has to come after this one.
  s.progression->CommandCenterLevel = s.buildings->CommandCenterLevel();
  s.progression->SecondBuilderOwned = s.buildings->SecondBuilderOwned();
}

void BuildingsWiring::SaveBuildings(SessionServices& s, GameSaveData& data) {
  data.Buildings = s.buildings->ToSnapshot();
}

void BuildingsWiring::SavePrologue(SessionServices& s, GameSaveData& data) {
  data.PrologueSupport = s.prologue->Capture();
}

}  // namespace QuarnHalvane::Session
