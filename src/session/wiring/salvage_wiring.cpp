#include "session/wiring/salvage_wiring.h"

#include <memory>

#include "economy/buildings/building_manager.h"
#include "fleets/debris_field_store.h"
#include "fleets/salvage_service.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "session/wiring/wallet_wiring.h"

namespace QuarnHalvane::Session {

void SalvageWiring::BuildWithFluxAndDebris(SessionServices& s, const GameSaveData* save) {
  WalletWiring::SettleFluxWithMissions(s, save);
  s.buildings->AddSettleParticipant(s.debrisFields.get());
  s.salvage = std::make_unique<Fleets::SalvageService>(s.clock, s.database, s.fleetAllocation.get(), s.inventory.get());
  s.salvage->SetRemoteAuthority([&s] { return s.ServerDecides(); });
  s.buildings->AddSettleParticipant(s.salvage.get());
}

void SalvageWiring::Settle(SessionServices& s, Run& run) { s.salvage->SettleUpTo(run.now); }

}  // namespace QuarnHalvane::Session
