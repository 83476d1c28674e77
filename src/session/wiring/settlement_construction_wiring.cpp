/*
 * Builds the settlement raises over the registry and the clock, fills them from the building
 * catalogue, and settles the automatic ones at a given time. The registry must be built first,
 * since its raw pointer is handed over here.
 */
#include "session/wiring/settlement_construction_wiring.h"

#include <memory>

#include "core/save/player_progression_data.h"
#include "session/session_services.h"
#include "settlements/settlement_building_catalog.h"
#include "settlements/settlement_construction.h"

namespace QuarnHalvane::Session {

void SettlementConstructionWiring::Build(SessionServices& s, const GameSaveData*) {
  // The VIP level is read at each call, and is 0 without a progression.
  s.settlementConstruction = std::make_unique<Settlements::SettlementConstruction>(
      s.settlementRegistry.get(), s.clock, [&s] { return s.progression ? s.progression->VipLevel : 0; });
  Settlements::SettlementBuildingCatalog::Register(*s.settlementConstruction, s.database);
}

void SettlementConstructionWiring::SettleAt(SessionServices& s, int64_t at) {
  // The chain's rows also run over compositions that build only part of it.
  if (s.settlementConstruction) s.settlementConstruction->SettleAutomaticAt(at);
}

}  // namespace QuarnHalvane::Session
