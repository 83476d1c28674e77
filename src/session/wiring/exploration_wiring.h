#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How the exploration manager joins the session: built with the clock and flux, its captain
// source asked after the march slots, restored from the save's section and only then attached
// to the network (so that an old save migrates, and a new colony at once), settled with the
// player's VIP level (which steps the signal missions), and saved as its live section. What its
// archive awards goes to the session's cosmetics.
struct ExplorationWiring {
  using Run = SessionTables::SettleRun;

  static void Build(SessionServices& s, const GameSaveData* save);
  // The world's seed, 1 without a world, and the game data's signal catalogue; the network is
  // the server's while its client is configured.
  static void AttachNetwork(SessionServices& s, const GameSaveData* save);

  // The production system's outside boundary: the next signal step, and the steps due at it.
  static int64_t NextSignalBoundary(const SessionServices& s, int64_t at);
  static void SettleNetworkAt(SessionServices& s, int64_t at);

  static void Restore(SessionServices& s, const GameSaveData& data);
  static void Settle(SessionServices& s, Run& run);
  static void Save(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
