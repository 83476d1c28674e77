#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How unit production joins the session: the service as the grid's job service and a settle
// participant, the VIP level it trains by, the fleet record it holds as its stock, and what the
// save takes from it.
struct UnitProductionWiring {
  using Run = SessionTables::SettleRun;

  static void Build(SessionServices& s, const GameSaveData* save);
  static void FollowVipLevel(SessionServices& s, const GameSaveData* save);

  static void RestoreFleet(SessionServices& s, const GameSaveData& data);
  static void Restore(SessionServices& s, const GameSaveData& data);
  static void StartFleet(SessionServices& s);
  static void StartNew(SessionServices& s);

  static void Settle(SessionServices& s, Run& run);

  static void SaveFleet(SessionServices& s, GameSaveData& data);
  static void Save(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
