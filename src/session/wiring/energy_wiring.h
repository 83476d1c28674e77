#pragma once

#include <string_view>

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Core {
struct EnergyAllocationSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Session {

// How the energy grid joins the session: the grid, the player's mine shares and the automation's
// ceilings, their restore and new colony, the jobs the automation keeps holds for, and the
// save's "EnergyAllocation". The job services register with the grid in their own wirings.
struct EnergyWiring {
  using Run = SessionTables::SettleRun;

  static void BuildGrid(SessionServices& s, const GameSaveData* save);
  static void BuildAllocations(SessionServices& s, const GameSaveData* save);
  // The grid's modifiers and the player's shares.
  static void AttachGrid(SessionServices& s, const GameSaveData* save);
  // The automation with its consumer ids, and the grid's automation, fuel store and fuel inflow.
  static void BuildAutomation(SessionServices& s, const GameSaveData* save);

  // The automation lets go of the holds of jobs the grid no longer runs.
  static void RetainActiveJobs(SessionServices& s, Run& run);
  static void RestoreAllocations(SessionServices& s, const GameSaveData& data);
  // The saved holds, then RetainOnly the grid's active jobs.
  static void RestoreAutomation(SessionServices& s, const GameSaveData& data);
  static void StartAllocations(SessionServices& s);
  static void StartAutomation(SessionServices& s);

  static void SaveAllocation(SessionServices& s, GameSaveData& data);

  // The effective draw of the colony's first building of the kind, 0 without one.
  static double FullDrawOfFlexible(const SessionServices& s, std::string_view definitionId);
  // The player's shares with the automation's holds.
  static EnergyAllocationSaveData CaptureAllocation(const SessionServices& s);
};

}  // namespace QuarnHalvane::Session
