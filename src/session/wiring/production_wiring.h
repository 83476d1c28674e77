#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How the stock and the production system join the session: the inventory, production with its
// buffer and modifiers, the saved stock's floor during a restore, and the starting grant.
struct ProductionWiring {
  using Run = SessionTables::SettleRun;

  static void BuildInventory(SessionServices& s, const GameSaveData* save);
  static void BuildProductionSystem(SessionServices& s, const GameSaveData* save);

  // Runs SessionTables::RestoreUnderStockFloor under the saved stock as a floor.
  static void UnderSavedStockFloor(SessionServices& s, const GameSaveData& data);
  static void RestoreInventory(SessionServices& s, const GameSaveData& data);
  static void RestoreBuffer(SessionServices& s, const GameSaveData& data);
  static void RestoreModifiers(SessionServices& s, const GameSaveData& data);

  static void GrantStartingResources(SessionServices& s);

  static void Tick(SessionServices& s, Run& run);

  static void SaveLastProductionTimestamp(SessionServices& s, GameSaveData& data);
  static void SaveResources(SessionServices& s, GameSaveData& data);
  static void SaveBuffer(SessionServices& s, GameSaveData& data);
  static void SaveModifiers(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
