#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How the colony's buildings join the session: the colony grid, the building manager with the
// cell map, might and the prologue's support, their restore and new colony (the seeded Command
// Centre among it), constructions and time away, and what the save takes from them.
struct BuildingsWiring {
  using Run = SessionTables::SettleRun;

  static void BuildPrologue(SessionServices& s, const GameSaveData* save);
  static void BuildColonyGrid(SessionServices& s, const GameSaveData* save);
  static void BuildBuildingManager(SessionServices& s, const GameSaveData* save);
  static void BuildMight(SessionServices& s, const GameSaveData* save);
  static void BuildCellMap(SessionServices& s, const GameSaveData* save);

  static void RestoreBuildings(SessionServices& s, const GameSaveData& data);
  static void RefreshStorageCapacity(SessionServices& s, const GameSaveData& data);
  static void RefreshStorageCapacity(SessionServices& s);
  static void RestoreResearchMight(SessionServices& s, const GameSaveData& data);
  static void RestoreSecondBuilder(SessionServices& s, const GameSaveData& data);
  static void RestorePrologue(SessionServices& s, const GameSaveData& data);
  static void StartPrologue(SessionServices& s);
  // The Command Centre, finished at level 1 in its first authored slot.
  static void SeedCommandCentre(SessionServices& s);

  static void CompleteConstructions(SessionServices& s, Run& run);
  static void ReconcileOffline(SessionServices& s, Run& run);

  // The progression's Command Centre level and second builder.
  static void SaveProgression(SessionServices& s, GameSaveData& data);
  static void SaveBuildings(SessionServices& s, GameSaveData& data);
  static void SavePrologue(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
