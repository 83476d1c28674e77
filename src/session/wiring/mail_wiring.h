#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// The mailbox: built empty with the services, restored from the save's mail section by its own
// rules, emptied for a new colony and captured into every save.
struct MailWiring {
  static void BuildMailbox(SessionServices& s, const GameSaveData* save);
  static void RestoreMailbox(SessionServices& s, const GameSaveData& data);
  static void StartMailbox(SessionServices& s);
  static void SaveMailbox(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
