/*
 * Joins the energy grid, the player's shares and the automation into one loop. The grid and the
 * shares are built first, AttachGrid then needs the production system, and BuildAutomation needs
 * the grid and the shares. From then on the automation asks the grid for its distribution and
 * shortfall, while the grid holds a pointer to the automation. Shares and holds are restored in
 * two steps but saved as one section.
 */
#include "session/wiring/energy_wiring.h"

#include <memory>
#include <string>

#include "core/building_definition.h"
#include "core/resource_definition.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_automation.h"
#include "economy/energy/energy_grid.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

void EnergyWiring::BuildGrid(SessionServices& s, const GameSaveData*) {
  s.energyGrid = std::make_unique<Economy::EnergyGrid>();
}

void EnergyWiring::BuildAllocations(SessionServices& s, const GameSaveData*) {
  s.energyAllocations = std::make_unique<Economy::ResourceEnergyAllocations>();
}

void EnergyWiring::AttachGrid(SessionServices& s, const GameSaveData*) {
  // The modifier service belongs to the production system, which therefore has to be built before
  // this step.
  s.energyGrid->AttachModifiers(&s.productionSystem->ModifierService(), s.clock);
  s.energyGrid->AttachAllocations(s.energyAllocations.get());
}

// A flexible kind's consumer id is its first building's, once the buildings exist.
void EnergyWiring::BuildAutomation(SessionServices& s, const GameSaveData*) {
  // The automation gets callbacks in place of values, so it reads the VIP level, distribution,
  // draw and shortfall as they are when it asks. Without progression the VIP level is 0.
  s.energyAutomation = std::make_unique<Economy::EnergyAutomation>(
      s.energyAllocations.get(), [&s] { return s.progression ? s.progression->VipLevel : 0; },
      [&s] { return s.energyGrid->Distribute(); }, [&s](std::string_view kind) { return FullDrawOfFlexible(s, kind); },
      [&s] { return static_cast<double>(s.energyGrid->Shortfall()); });
  // Until the buildings exist, the kind's own name serves as the consumer id.
  s.energyAutomation->SetConsumerIdOf(
      [&s](std::string_view kind) { return s.buildings ? s.buildings->FlexibleConsumerId(kind) : std::string(kind); });
  s.energyGrid->AttachAutomation(s.energyAutomation.get());
  s.energyGrid->AttachFuelStore([&s](const ResourceDefinition* fuel) { return s.inventory->Available(fuel); });
  s.energyGrid->AttachFuelInflow(
      [&s](const ResourceDefinition* fuel) { return s.productionSystem->NetPerHourFor(fuel); });
}

void EnergyWiring::RetainActiveJobs(SessionServices& s, Run&) {
  s.energyAutomation->RetainOnly(s.energyGrid->ActiveJobIds());
}

void EnergyWiring::RestoreAllocations(SessionServices& s, const GameSaveData& data) {
  s.energyAllocations->LoadFrom(&data.EnergyAllocation);
}

// The saved holds load first, so that a hold of a job that no longer runs goes at once.
void EnergyWiring::RestoreAutomation(SessionServices& s, const GameSaveData& data) {
  // A save without holds skips the load and leaves the automation as it stood; the trimming below
  // runs either way.
  if (data.EnergyAllocation.AutomationHolds) s.energyAutomation->LoadFrom(*data.EnergyAllocation.AutomationHolds);
  s.energyAutomation->RetainOnly(s.energyGrid->ActiveJobIds());
}

void EnergyWiring::StartAllocations(SessionServices& s) { s.energyAllocations->StartNew(); }

void EnergyWiring::StartAutomation(SessionServices& s) { s.energyAutomation->StartNew(); }

void EnergyWiring::SaveAllocation(SessionServices& s, GameSaveData& data) {
  data.EnergyAllocation = CaptureAllocation(s);
}

double EnergyWiring::FullDrawOfFlexible(const SessionServices& s, std::string_view definitionId) {
  if (!s.buildings || !s.energyGrid) return 0.0;
  // Stops at the first match, so further buildings of the kind are not added: draws of 40 and 60,
  // in that order, give 40 and not 100.
  for (const Economy::BuildingInstance* building : s.buildings->GetAll())
    if (building->Definition().id == definitionId) return static_cast<double>(s.energyGrid->EffectiveDraw(building));
  return 0.0;
}

EnergyAllocationSaveData EnergyWiring::CaptureAllocation(const SessionServices& s) {
  // The shares' capture does not bring the automation's holds with it, so they are put into the
  // same section here, where RestoreAutomation looks for them.
  EnergyAllocationSaveData data = s.energyAllocations->Capture();
  data.AutomationHolds = s.energyAutomation->Capture();
  return data;
}

}  // namespace QuarnHalvane::Session
