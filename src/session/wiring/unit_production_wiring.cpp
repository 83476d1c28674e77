/*
 * Creates the session's unit production service, links it to the energy grid, energy automation
 * and building manager, and moves its state between session and save. Build must run before the
 * steps that call the service, and it needs the grid, production system and buildings to exist
 * already. The fleet record comes first, from RestoreFleet or StartFleet; Restore or StartNew then
 * passes it to the service by raw pointer. Saving runs the other way: fleet and production state
 * are both taken from the service.
 */
#include "session/wiring/unit_production_wiring.h"

#include <memory>
#include <vector>

#include "core/save/game_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_automation.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/production_system.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

void UnitProductionWiring::Build(SessionServices& s, const GameSaveData*) {
  // The research lambda looks through s at each call, so research may be filled in after Build;
  // until then the stage reads as 0. The same reference means s must outlive the service.
  s.unitProduction = std::make_unique<Economy::UnitProductionService>(
      s.clock, s.database, s.inventory.get(), s.buildings.get(), &s.productionSystem->ModifierService(),
      [&s] { return s.research ? s.research->T10ProtocolStage() : 0; });
  s.energyGrid->RegisterCommitmentSource(Economy::UnitProductionService::EnergySourceName,
                                         [&s] { return s.unitProduction->CommittedEnergy(); });
  s.energyGrid->RegisterJobProvider(
      Economy::UnitProductionService::EnergySourceName,
      [&s](std::vector<Economy::EnergyConsumer>& jobs) { s.unitProduction->AppendEnergyJobs(jobs); });
  s.unitProduction->AttachEnergy(s.energyGrid.get());
  s.unitProduction->AttachAutomation(s.energyAutomation.get());
  s.buildings->AddSettleParticipant(s.unitProduction.get());
}

void UnitProductionWiring::FollowVipLevel(SessionServices& s, const GameSaveData*) {
  s.unitProduction->SetVipLevel([&s] { return s.progression ? s.progression->VipLevel : 0; });
}

void UnitProductionWiring::RestoreFleet(SessionServices& s, const GameSaveData& data) {
  // Makes the session's own copy, so the record handed to the service does not depend on how long
  // the save data lives.
  s.fleet = std::make_unique<FleetSaveData>(data.Fleet);
}

void UnitProductionWiring::Restore(SessionServices& s, const GameSaveData& data) {
  s.unitProduction->LoadFrom(s.fleet.get(), &data.UnitProduction, data.LastProductionTimestamp);
}

void UnitProductionWiring::StartFleet(SessionServices& s) { s.fleet = std::make_unique<FleetSaveData>(); }

void UnitProductionWiring::StartNew(SessionServices& s) { s.unitProduction->LoadFrom(s.fleet.get(), nullptr); }

void UnitProductionWiring::Settle(SessionServices& s, Run&) { s.unitProduction->Settle(); }

void UnitProductionWiring::SaveFleet(SessionServices& s, GameSaveData& data) { data.Fleet = s.unitProduction->Fleet(); }

void UnitProductionWiring::Save(SessionServices& s, GameSaveData& data) {
  data.UnitProduction = s.unitProduction->ToSnapshot();
}

}  // namespace QuarnHalvane::Session
