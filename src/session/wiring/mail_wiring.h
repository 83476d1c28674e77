#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// The mailbox, kept live by the session until the mail service joins and takes over these steps.
struct MailWiring {
  // The mailbox as saved, restored by its own rules.
  static void RestoreMailbox(SessionServices& s, const GameSaveData& data);
  static void StartMailbox(SessionServices& s);
  static void SaveMailbox(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
