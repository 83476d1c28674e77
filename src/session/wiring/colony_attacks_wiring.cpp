/*
 * Builds the attack, plunder, report and battle services around one registry of colonies, then
 * settles battles and attacks up to the run's time. The registry and local colony come first,
 * because attacks and battles look that colony up by owner while being built. Battles come last,
 * as they take the attacks, plunder and report router as raw pointers. Ledger, roster and world
 * are reached through functions instead, so the services find whichever object the session holds
 * at that moment.
 */
#include "session/wiring/colony_attacks_wiring.h"

#include <memory>

#include "colony_attacks/colony_combat_registry.h"
#include "colony_attacks/local_pvp_report_router.h"
#include "colony_attacks/pvp_attack_service.h"
#include "colony_attacks/pvp_combat_resolver.h"
#include "colony_attacks/pvp_plunder_service.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/game_save_data.h"
#include "core/save/plunder_ledger_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "session/local_colony_combat_source.h"
#include "session/session_services.h"

namespace QuarnHalvane::Session {

void ColonyAttacksWiring::BuildRegistry(SessionServices& s, const GameSaveData*) {
  s.colonies = std::make_unique<ColonyAttacks::ColonyCombatRegistry>();
  // The session owns this source and the registry gets a raw pointer, so the source has to live as
  // long as the registry may use it.
  s.localColony = std::make_unique<LocalColonyCombatSource>(&s);
  s.colonies->Register(s.localColony.get());
}

void ColonyAttacksWiring::BuildAttacks(SessionServices& s, const GameSaveData*) {
  s.pvpAttacks = std::make_unique<ColonyAttacks::PvpAttackService>(
      s.clock, s.database, s.fleetTravel.get(), s.fleetAllocation.get(), s.flux.get(), s.colonies.get(),
      s.colonies->ByOwner(LocalColonyCombatSource::LocalOwnerId),
      [&s]() -> const World::WorldMap* { return s.world.get(); });
  // Asked at call time, so attacks stop or resume settling here as the deciding side changes.
  s.pvpAttacks->SetRemoteAuthority([&s] { return s.ServerDecides(); });
}

void ColonyAttacksWiring::BuildPlunder(SessionServices& s, const GameSaveData*) {
  s.plunder = std::make_unique<ColonyAttacks::PvpPlunderService>(s.database, [&s] { return s.plunderLedger.get(); });
}

void ColonyAttacksWiring::BuildReportRouter(SessionServices& s, const GameSaveData*) {
  s.pvpReports =
      std::make_unique<ColonyAttacks::LocalPvpReportRouter>(s.mail.get(), LocalColonyCombatSource::LocalOwnerId);
}

void ColonyAttacksWiring::BuildBattles(SessionServices& s, const GameSaveData*) {
  s.pvpCombat = std::make_unique<ColonyAttacks::PvpCombatResolver>(
      s.clock, s.database, s.fleetAllocation.get(), s.fleetTravel.get(), s.pvpAttacks.get(), s.colonies.get(),
      s.colonies->ByOwner(LocalColonyCombatSource::LocalOwnerId), &s.productionSystem->ModifierService(),
      [&s]() -> const CaptainRosterSaveData* { return s.captains.get(); }, s.plunder.get(), s.pvpReports.get());
  s.pvpCombat->SetRemoteAuthority([&s] { return s.ServerDecides(); });
  // Participants are held by raw pointer, so both services must stay alive while the buildings can
  // settle.
  s.buildings->AddSettleParticipant(s.pvpCombat.get());
  s.buildings->AddSettleParticipant(s.pvpAttacks.get());
}

void ColonyAttacksWiring::SettleBattles(SessionServices& s, Run& run) { s.pvpCombat->SettleUpTo(run.now); }

void ColonyAttacksWiring::SettleAttacks(SessionServices& s, Run& run) { s.pvpAttacks->SettleUpTo(run.now); }

void ColonyAttacksWiring::RestoreLedger(SessionServices& s, const GameSaveData& data) {
  // The live ledger is a copy, so plunder taken during the session does not alter the loaded save
  // data.
  s.plunderLedger = std::make_unique<PlunderLedgerSaveData>(data.PlunderLedger);
}

void ColonyAttacksWiring::StartLedger(SessionServices& s) {
  // A new colony gets a default ledger object rather than null, so the plunder service's function
  // has a record to return.
  s.plunderLedger = std::make_unique<PlunderLedgerSaveData>();
}

void ColonyAttacksWiring::SaveLedger(SessionServices& s, GameSaveData& data) {
  // With no live ledger, the record already in the save data is left untouched.
  if (s.plunderLedger) data.PlunderLedger = *s.plunderLedger;
}

}  // namespace QuarnHalvane::Session
