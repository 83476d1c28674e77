#pragma once

#include <cstdint>
#include <functional>

#include "core/modifiers/modifier_target.h"
#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Core {
class GameClock;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ModifierService;
}

namespace QuarnHalvane::Settlements {
class SettlementLogistics;
class SettlementRegistry;
}  // namespace QuarnHalvane::Settlements

namespace QuarnHalvane::Session {

class GameSession;

// The settlement registry: built with the local owner and the game data, its research bonus
// read from the modifier service at now (the network bonus only while two or more settlements
// stand deployed), restored from the save's "Settlements", reconciled with the world after the
// restore, settled in the colony chain, and captured into every save. It has no server switch:
// settlements keep producing locally in every mode.
struct SettlementsWiring {
  static void BuildRegistry(SessionServices& s, const GameSaveData* save);
  // The registry's research bonus over the modifiers at the clock's now. Each value is read once
  // for a now and a revision of the modifiers: a catch-up asks at every boundary, at one now.
  static std::function<double(ModifierTarget)> ResearchBonus(const Economy::ModifierService& modifiers,
                                                             const GameClock& clock,
                                                             const Settlements::SettlementRegistry& registry);
  static void Restore(SessionServices& s, const GameSaveData& data);
  // Orphan claims are kept when the world was rebuilt under newer rules, released otherwise.
  static void Reconcile(SessionServices& s, const GameSaveData& data);
  static void SettleAt(SessionServices& s, int64_t at);
  static int64_t NextBoundaryAfter(const SessionServices& s, int64_t after);
  static void Save(SessionServices& s, GameSaveData& data);

  // The hauler shipments from the settlements to the colony: built over the colony's stock, unit
  // stock and Flux, its Command Centre, square and VIP level, bound to the registry with a site
  // the world still gives the local player; restored from and saved into "Logistics", and run in
  // the colony chain (settle, release the marks where there is room, send automatic convoys).
  // They stand still while the server decides.
  static void BuildLogistics(SessionServices& s, const GameSaveData* save);
  static void RestoreLogistics(SessionServices& s, const GameSaveData& data);
  static void SettleLogisticsAt(SessionServices& s, int64_t at);
  static int64_t LogisticsNextBoundaryAfter(const SessionServices& s, int64_t after);
  static void SaveLogistics(SessionServices& s, GameSaveData& data);
};

// The session's shipments; null until their construction row has run.
Settlements::SettlementLogistics* LogisticsOf(const SessionServices& s);
Settlements::SettlementLogistics* LogisticsOf(const GameSession& session);

}  // namespace QuarnHalvane::Session
