#pragma once

#include <cstdint>

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// Ark expeditions: the founding rights over the session's facts (the Command Centre, the
// settlements held, the deepest region reached, the player's alliance territory and the world's
// Outposts), the expeditions on the march slots, restored from and saved into "Colonisation", and
// settled in the colony chain, where the deepest region reached follows the territory. The server
// decides expeditions whenever it owns the colony economy or a client is configured.
struct ColonisationWiring {
  static void BuildFounding(SessionServices& s, const GameSaveData* save);
  static void BuildColonisation(SessionServices& s, const GameSaveData* save);
  static void Restore(SessionServices& s, const GameSaveData& data);
  static void Save(SessionServices& s, GameSaveData& data);
  static void SettleAt(SessionServices& s, int64_t at);
  static int64_t NextBoundaryAfter(const SessionServices& s, int64_t after);
  // The progression's deepest region rises to the territory's deepest active one, never falls.
  static void RecordRegionProgress(SessionServices& s, int64_t at);
};

}  // namespace QuarnHalvane::Session
