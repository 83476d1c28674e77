/*
 * Builds the salvage service on top of fleets, debris, inventory, Flux and mail, then lets the
 * settle run and the search for the next boundary drive it.
 */
#include "session/wiring/salvage_wiring.h"

#include <limits>
#include <memory>

#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "fleets/debris_field_store.h"
#include "fleets/salvage_service.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "session/wiring/wallet_wiring.h"

namespace QuarnHalvane::Session {

void SalvageWiring::BuildWithFluxAndDebris(SessionServices& s, const GameSaveData* save) {
  WalletWiring::SettleFluxWithMissions(s, save);
  s.buildings->AddSettleParticipant(s.debrisFields.get());
  // The colony goes in as a callback and is read when asked for, while the production system is
  // dereferenced here and must already exist.
  s.salvage = std::make_unique<Fleets::SalvageService>(
      s.clock, s.database, s.fleetAllocation.get(), s.fleetTravel.get(), s.debrisFields.get(), s.inventory.get(),
      s.flux.get(), s.mail.get(), [&s] { return s.playerColony; }, &s.productionSystem->ModifierService());
  s.salvage->SetRemoteAuthority([&s] { return s.ServerDecides(); });
  s.buildings->AddSettleParticipant(s.salvage.get());
}

void SalvageWiring::Settle(SessionServices& s, Run& run) { s.salvage->SettleUpTo(run.now); }

int64_t SalvageWiring::NextBoundary(const SessionServices& s, int64_t at) {
  // The largest time can never win a search for the earliest boundary.
  return s.salvage ? s.salvage->NextBoundaryAfter(at) : std::numeric_limits<int64_t>::max();
}

}  // namespace QuarnHalvane::Session
