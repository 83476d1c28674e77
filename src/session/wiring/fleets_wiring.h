#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How the march slots and their travel join the session: the slots over the live fleet record
// (the one the unit stock holds) and the live roster, their place first among the captain
// sources, travel as a settle participant of the building manager and a step of the tick, the
// load with its target normaliser, and, across world rules, the marches whose targets could not
// be carried sent home.
struct FleetsWiring {
  using Run = SessionTables::SettleRun;

  // The research bonus to the march tonnage: FleetTonnage's research multiplier less 1, none
  // before research exists.
  static void BuildAllocation(SessionServices& s, const GameSaveData* save);
  static void RegisterCaptainSource(SessionServices& s, const GameSaveData* save);
  static void BuildTravel(SessionServices& s, const GameSaveData* save);
  // The server runs the exploration whenever the game's client is configured. Signal legs settle
  // in the ordinary settle until the exploration's own coordinator exists.
  static void SetTravelFlags(SessionServices& s, const GameSaveData* save);

  static void Restore(SessionServices& s, const GameSaveData& data);
  static void MigrateTargets(SessionServices& s, const GameSaveData& data);
  static void StartNew(SessionServices& s);

  static void Settle(SessionServices& s, Run& run);
};

}  // namespace QuarnHalvane::Session
