#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How colony attacks join the session: the registry holding the local colony, the attacks sent
// from its march slots, plunder over the day's ledger, the reports mailed to the local player,
// and the battles. The session keeps the live "PlunderLedger" record; the plunder service reads
// it through a function, so a restore or a new colony replaces it under the service. Battles and
// attacks are settle participants and tick steps, the battles first, and both stand still while
// the server decides.
struct ColonyAttacksWiring {
  using Run = SessionTables::SettleRun;

  static void BuildRegistry(SessionServices& s, const GameSaveData* save);
  static void BuildAttacks(SessionServices& s, const GameSaveData* save);
  static void BuildPlunder(SessionServices& s, const GameSaveData* save);
  static void BuildReportRouter(SessionServices& s, const GameSaveData* save);
  static void BuildBattles(SessionServices& s, const GameSaveData* save);

  static void SettleBattles(SessionServices& s, Run& run);
  static void SettleAttacks(SessionServices& s, Run& run);

  static void RestoreLedger(SessionServices& s, const GameSaveData& data);
  static void StartLedger(SessionServices& s);
  static void SaveLedger(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
