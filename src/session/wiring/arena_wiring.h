#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// The arena's share of the session until the arena session is built: the player's cosmetics,
// read from the carried "Arena" section's reward store at restore, new for a new colony, handed
// to whoever awards them, and written back into that same place at every save. Every other
// member of the section (the engine's state, the connection record, whatever this build does
// not know) stays as loaded.
struct ArenaWiring {
  static void RestoreCosmetics(SessionServices& s, const GameSaveData& data);
  static void StartCosmetics(SessionServices& s);
  static void SaveCosmetics(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
