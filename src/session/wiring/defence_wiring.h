#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How the colony's defence joins the session: the garrison over the unit stock and the live
// roster, the structures over the buildings, the repair job as settle participant and energy
// job of the grid (standing still while the server owns the colony economy), and the shield and
// recovery protections. Each restores from and saves into its own section.
struct DefenceWiring {
  using Run = SessionTables::SettleRun;

  static void BuildGarrison(SessionServices& s, const GameSaveData* save);
  static void BuildColonyDefense(SessionServices& s, const GameSaveData* save);
  static void BuildDefenseRepair(SessionServices& s, const GameSaveData* save);
  static void BuildShield(SessionServices& s, const GameSaveData* save);
  static void BuildRecovery(SessionServices& s, const GameSaveData* save);

  static void RestoreGarrison(SessionServices& s, const GameSaveData& data);
  static void RestoreColonyDefense(SessionServices& s, const GameSaveData& data);
  static void RestoreShield(SessionServices& s, const GameSaveData& data);
  static void RestoreRecovery(SessionServices& s, const GameSaveData& data);
  static void RestoreDefenseRepair(SessionServices& s, const GameSaveData& data);

  static void StartGarrison(SessionServices& s);
  static void StartColonyDefense(SessionServices& s);
  // New-player protection from now.
  static void StartShield(SessionServices& s);
  static void StartRecovery(SessionServices& s);
  static void StartDefenseRepair(SessionServices& s);

  static void SettleRepair(SessionServices& s, Run& run);

  static void SaveProtection(SessionServices& s, GameSaveData& data);
  static void SaveDefenseRepair(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
