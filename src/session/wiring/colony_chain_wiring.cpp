#include "session/wiring/colony_chain_wiring.h"

#include "core/game_reset_calendar.h"
#include "economy/production/production_system.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

void ColonyChainWiring::AttachOutsideBoundary(SessionServices& s, const GameSaveData*) {
  s.productionSystem->SetExternalNextBoundary([&s](int64_t at) { return SessionTables::ExternalNextBoundary(s, at); });
  for (const SessionTables::BoundaryHandlerStep& handler : SessionTables::ExternalBoundaryCompleted()) {
    if (!handler.Built()) continue;
    s.productionSystem->ExternalBoundaryCompleted().Subscribe([&s, run = handler.run](int64_t at) { run(s, at); });
  }
}

int64_t ColonyChainWiring::NextMidnight(const SessionServices&, int64_t at) { return GameResetCalendar::NextReset(at); }

int64_t ColonyChainWiring::NextChainBoundary(const SessionServices& s, int64_t at) {
  return SessionTables::ColonyChain().NextBoundaryAfter(s, at);
}

void ColonyChainWiring::SettleChainAt(SessionServices& s, int64_t at) { SessionTables::ColonyChain().Settle(s, at); }

void ColonyChainWiring::SettleChainToNow(SessionServices& s, Run& run) {
  SessionTables::ColonyChain().Settle(s, run.now);
}

void ColonyChainWiring::SettleChainToLastProduction(SessionServices& s, Run&) {
  SessionTables::ColonyChain().Settle(s, s.productionSystem->LastProductionTimestamp());
}

}  // namespace QuarnHalvane::Session
