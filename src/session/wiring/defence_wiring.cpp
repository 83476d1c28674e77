/*
 * Creates the garrison, structure, repair, shield and recovery services and hands each its section
 * of the save or a new start. The builders pass on plain pointers read at that moment, so the
 * services they name must be built earlier. Repair is tied in further than the others: it settles
 * with the buildings and both feeds and uses the energy grid.
 */
#include "session/wiring/defence_wiring.h"

#include <memory>
#include <vector>

#include "core/game_clock.h"
#include "core/save/game_save_data.h"
#include "defence/colony_defense_service.h"
#include "defence/defense_repair_service.h"
#include "defence/garrison_service.h"
#include "defence/recovery_protection_service.h"
#include "defence/shield_service.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

void DefenceWiring::BuildGarrison(SessionServices& s, const GameSaveData*) {
  s.garrison = std::make_unique<Defence::GarrisonService>(s.database, s.unitProduction.get(), s.buildings.get(),
                                                          s.captainAllocation.get());
}

void DefenceWiring::BuildColonyDefense(SessionServices& s, const GameSaveData*) {
  s.colonyDefense = std::make_unique<Defence::ColonyDefenseService>(s.database, s.buildings.get());
}

void DefenceWiring::BuildDefenseRepair(SessionServices& s, const GameSaveData*) {
  // Takes the structures' service as it stands now, so BuildColonyDefense comes first; the
  // buildings and the energy grid must exist too, as both are called below.
  s.defenseRepair = std::make_unique<Defence::DefenseRepairService>(s.database, s.buildings.get(),
                                                                    s.colonyDefense.get(), s.inventory.get(), s.clock);
  // Asked through a callback and not stored as a flag, so a change of who owns the colony economy
  // counts without a rebuild.
  s.defenseRepair->SetRemoteAuthority([&s] { return s.ServerColonyEconomy(); });
  s.buildings->AddSettleParticipant(s.defenseRepair.get());
  // The commitment and the job provider share one source name. Both callbacks look the repair
  // service up through the services at each call, so the services must outlive the grid's use of
  // them.
  s.energyGrid->RegisterCommitmentSource(Defence::DefenseRepairService::EnergySourceName,
                                         [&s] { return s.defenseRepair->CommittedEnergy(); });
  s.energyGrid->RegisterJobProvider(
      Defence::DefenseRepairService::EnergySourceName,
      [&s](std::vector<Economy::EnergyConsumer>& jobs) { s.defenseRepair->AppendEnergyJobs(jobs); });
  // Closes the loop: the grid can now ask the repair for its jobs, and the repair can reach the
  // grid.
  s.defenseRepair->AttachEnergy(s.energyGrid.get());
}

void DefenceWiring::BuildShield(SessionServices& s, const GameSaveData*) {
  s.shield = std::make_unique<Defence::ShieldService>(s.database, s.inventory.get());
}

void DefenceWiring::BuildRecovery(SessionServices& s, const GameSaveData*) {
  s.recoveryProtection = std::make_unique<Defence::RecoveryProtectionService>();
}

void DefenceWiring::RestoreGarrison(SessionServices& s, const GameSaveData& data) {
  // The roster pointer is read here, so the captains must be in place before the garrison loads.
  s.garrison->LoadFrom(&data.Garrison, s.captains.get());
}

void DefenceWiring::RestoreColonyDefense(SessionServices& s, const GameSaveData& data) {
  s.colonyDefense->LoadFrom(&data.Defense);
}

void DefenceWiring::RestoreShield(SessionServices& s, const GameSaveData& data) { s.shield->LoadFrom(&data.Shield); }

void DefenceWiring::RestoreRecovery(SessionServices& s, const GameSaveData& data) {
  s.recoveryProtection->LoadFrom(&data.Recovery);
}

void DefenceWiring::RestoreDefenseRepair(SessionServices& s, const GameSaveData& data) {
  s.defenseRepair->LoadFrom(data.DefenseRepair);
}

void DefenceWiring::StartGarrison(SessionServices& s) { s.garrison->StartNew(s.captains.get()); }

void DefenceWiring::StartColonyDefense(SessionServices& s) { s.colonyDefense->StartNew(); }

// Reads the clock, unlike the other starts here, because the protection is counted from the
// present moment.
void DefenceWiring::StartShield(SessionServices& s) { s.shield->StartNewColony(s.clock->Now()); }

void DefenceWiring::StartRecovery(SessionServices& s) { s.recoveryProtection->StartNew(); }

void DefenceWiring::StartDefenseRepair(SessionServices& s) { s.defenseRepair->StartNew(); }

void DefenceWiring::SettleRepair(SessionServices& s, Run& run) { s.defenseRepair->SettleUpTo(run.now); }

void DefenceWiring::SaveProtection(SessionServices& s, GameSaveData& data) {
  // Each section is overwritten whole by its service's capture, so all four must have been
  // restored or started before a save. The repair job has a save step of its own.
  data.Garrison = s.garrison->Capture();
  data.Defense = s.colonyDefense->Capture();
  data.Shield = s.shield->Capture();
  data.Recovery = s.recoveryProtection->Capture();
}

void DefenceWiring::SaveDefenseRepair(SessionServices& s, GameSaveData& data) {
  data.DefenseRepair = s.defenseRepair->Capture();
}

}  // namespace QuarnHalvane::Session
