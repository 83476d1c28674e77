#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How the world map joins the session: its load from the save (or new), the player's colony site,
// the save latch when the saved world follows rules this build cannot read, and the save's
// "WorldMap".
struct WorldWiring {
  static void LoadWorld(SessionServices& s, const GameSaveData* save);

  static void RestorePlayerColony(SessionServices& s, const GameSaveData& data);
  // The colony stays playable but is never saved: what could not be read would be lost.
  static void BlockSavingOnRulesMismatch(SessionServices& s, const GameSaveData& data);
  // The free colony site of lowest id for the local player; without one (or without a world)
  // the colony has no world position, and the log says so.
  static void ClaimWorldColony(SessionServices& s);

  // Without a world (the game data lost its map) the loaded section is kept rather than emptied.
  static void SaveWorldMap(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
