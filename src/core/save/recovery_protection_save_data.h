#pragma once

#include <cstdint>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The save's "Recovery": the protection granted after the colony was attacked.
struct RecoveryProtectionSaveData {
  int64_t ProtectedUntil = 0;

  bool operator==(const RecoveryProtectionSaveData&) const = default;
};

// The recovery service's end of protection from a saved record; before the epoch is never.
int64_t RestoredProtectedUntil(const RecoveryProtectionSaveData& saved);

const Engine::Json::RecordFields<RecoveryProtectionSaveData>& JsonFields(Engine::Json::Tag<RecoveryProtectionSaveData>);

}  // namespace QuarnHalvane::Core
