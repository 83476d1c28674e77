#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// The quest service: restored from the save's quest progress with the crate catalogue of the
// server view the arena session's client starts with (the built-in one without a client or a
// view), new for a new colony, and captured into every save. Its packs are the session's quest
// crates.
struct QuestsWiring {
  static void Restore(SessionServices& s, const GameSaveData& data);
  static void StartNew(SessionServices& s);
  static void Save(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
