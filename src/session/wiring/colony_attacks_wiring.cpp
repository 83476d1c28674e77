#include "session/wiring/colony_attacks_wiring.h"

#include <memory>

#include "colony_attacks/colony_combat_registry.h"
#include "colony_attacks/pvp_plunder_service.h"
#include "core/save/game_save_data.h"
#include "core/save/plunder_ledger_save_data.h"
#include "session/local_colony_combat_source.h"
#include "session/session_services.h"

namespace QuarnHalvane::Session {

void ColonyAttacksWiring::BuildRegistry(SessionServices& s, const GameSaveData*) {
  s.colonies = std::make_unique<ColonyAttacks::ColonyCombatRegistry>();
  s.localColony = std::make_unique<LocalColonyCombatSource>(&s);
  s.colonies->Register(s.localColony.get());
}

void ColonyAttacksWiring::BuildPlunder(SessionServices& s, const GameSaveData*) {
  s.plunder = std::make_unique<ColonyAttacks::PvpPlunderService>(s.database, [&s] { return s.plunderLedger.get(); });
}

void ColonyAttacksWiring::RestoreLedger(SessionServices& s, const GameSaveData& data) {
  s.plunderLedger = std::make_unique<PlunderLedgerSaveData>(data.PlunderLedger);
}

void ColonyAttacksWiring::StartLedger(SessionServices& s) {
  s.plunderLedger = std::make_unique<PlunderLedgerSaveData>();
}

void ColonyAttacksWiring::SaveLedger(SessionServices& s, GameSaveData& data) {
  if (s.plunderLedger) data.PlunderLedger = *s.plunderLedger;
}

}  // namespace QuarnHalvane::Session
