#pragma once

#include <cstdint>

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// Settlement raises: the settlement building catalogue registered once, the VIP level from the
// progression, and the automatic raises settled in the colony chain right after the registry has
// completed what was due. It has no server switch: raises run locally in every mode. No priority
// is approved anywhere, so the automatic raises stay dormant.
struct SettlementConstructionWiring {
  static void Build(SessionServices& s, const GameSaveData* save);
  static void SettleAt(SessionServices& s, int64_t at);
};

}  // namespace QuarnHalvane::Session
