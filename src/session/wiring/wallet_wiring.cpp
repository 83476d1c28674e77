/*
 * Creates the flux service and the diamond wallet, fills them from a save or starts them new, and
 * captures them back into the save. Each Build step must precede the other steps for its balance,
 * since those use the pointer unchecked. Flux depends on the session clock and takes part in
 * settling; the wallet does neither.
 */
#include "session/wiring/wallet_wiring.h"

#include <memory>

#include "core/game_clock.h"
#include "core/save/convoy_save.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "session/wiring/convoy_wiring.h"

namespace QuarnHalvane::Session {

void WalletWiring::BuildFlux(SessionServices& s, const GameSaveData*) {
  s.flux = std::make_unique<Economy::FluxService>(s.clock);
}

void WalletWiring::BuildWallet(SessionServices& s, const GameSaveData*) {
  s.wallet = std::make_unique<Economy::DiamondWallet>(0);
  // The convoy is looked up at every call rather than captured, so an account that appears or goes
  // later changes the reserved amount without rewiring the wallet.
  s.wallet->SetReservedAmount([&s] {
    const ConvoySave* convoy = ConvoyOf(s);
    return convoy != nullptr ? convoy->VelixReserved() : int64_t{0};
  });
}

void WalletWiring::SettleFluxWithMissions(SessionServices& s, const GameSaveData*) {
  s.buildings->AddSettleParticipant(s.flux.get());
}

void WalletWiring::RestoreFlux(SessionServices& s, const GameSaveData& data) {
  // A save without this balance is passed on as null; otherwise the pointer refers into data and
  // is good only while data lives.
  s.flux->LoadFrom(data.Flux ? &*data.Flux : nullptr, s.clock->Now());
}

void WalletWiring::RestoreWallet(SessionServices& s, const GameSaveData& data) {
  s.wallet->LoadFrom(data.Diamond ? &*data.Diamond : nullptr);
}

void WalletWiring::StartFlux(SessionServices& s) { s.flux->StartNew(s.clock->Now()); }

void WalletWiring::StartWallet(SessionServices& s) { s.wallet->StartNew(); }

void WalletWiring::SettleFlux(SessionServices& s, Run&) { s.flux->Settle(); }

void WalletWiring::SaveFlux(SessionServices& s, GameSaveData& data) { data.Flux = s.flux->Capture(); }

void WalletWiring::SaveWallet(SessionServices& s, GameSaveData& data) { data.Diamond = s.wallet->Capture(); }

}  // namespace QuarnHalvane::Session
