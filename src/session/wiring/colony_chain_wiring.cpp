#include "session/wiring/colony_chain_wiring.h"

#include <algorithm>

#include "core/game_clock.h"
#include "core/game_reset_calendar.h"
#include "core/save/game_save_data.h"
#include "economy/production/production_system.h"
#include "engine/text/saturating_math.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "session/wiring/alliance_wiring.h"

namespace QuarnHalvane::Session {

void ColonyChainWiring::AttachOutsideBoundary(SessionServices& s, const GameSaveData* save) {
  // The chain was settled up to the save's mark; more than the clock ever counts of time away
  // is not walked boundary by boundary. A save without a mark still knows how far colonisation
  // was settled: the chain moves on from there, so that an expedition that arrived meanwhile
  // resolves at its own second rather than at the first tick.
  const int64_t now = s.clock->Now();
  int64_t seen = s.clock->LastSeenTimestamp();
  if (seen < 1 && save != nullptr && save->Colonisation.SettledTo > 0)
    seen = std::min(now, save->Colonisation.SettledTo);
  AllianceWiring::RestoreSettledTo(
      s, seen < 1 ? now : std::max(seen, Engine::SaturatingSub(now, GameClock::MaxPlausibleJumpSeconds)));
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
