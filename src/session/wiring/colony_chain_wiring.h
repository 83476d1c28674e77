#pragma once

#include <cstdint>

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How production meets the services outside it: production stops at the earliest outside
// boundary (SessionTables::ExternalBoundaries), and what settles there runs when it has finished
// the window; among them the colony chain, settled boundary by boundary.
struct ColonyChainWiring {
  using Run = SessionTables::SettleRun;

  // Production's ExternalNextBoundary and its ExternalBoundaryCompleted handlers, in table order;
  // the colony chain's cursor at the last time the game saw (now for a new colony).
  static void AttachOutsideBoundary(SessionServices& s, const GameSaveData* save);

  static int64_t NextMidnight(const SessionServices& s, int64_t at);
  static int64_t NextChainBoundary(const SessionServices& s, int64_t at);
  static void SettleChainAt(SessionServices& s, int64_t at);

  static void SettleChainToNow(SessionServices& s, Run& run);
  static void SettleChainToLastProduction(SessionServices& s, Run& run);
};

}  // namespace QuarnHalvane::Session
