#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How the colony's balances join the session: flux, with its place among the settle participants
// of the missions it pays for, and the diamond wallet.
struct WalletWiring {
  using Run = SessionTables::SettleRun;

  static void BuildFlux(SessionServices& s, const GameSaveData* save);
  // The convoy account's fee is held back from spending; without an account nothing is.
  static void BuildWallet(SessionServices& s, const GameSaveData* save);
  static void SettleFluxWithMissions(SessionServices& s, const GameSaveData* save);

  static void RestoreFlux(SessionServices& s, const GameSaveData& data);
  static void RestoreWallet(SessionServices& s, const GameSaveData& data);
  static void StartFlux(SessionServices& s);
  static void StartWallet(SessionServices& s);

  static void SettleFlux(SessionServices& s, Run& run);

  static void SaveFlux(SessionServices& s, GameSaveData& data);
  static void SaveWallet(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
