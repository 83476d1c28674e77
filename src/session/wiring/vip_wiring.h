#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How VIP joins the session: once the colony is restored or started, the saved points move to
// the current ladder, the shop's receipts are bounded, the ladder's bonuses are published and the
// services that read the VIP level are given it.
struct VipWiring {
  static void MigrateAndPublish(SessionServices& s, const GameSaveData* save);
};

}  // namespace QuarnHalvane::Session
