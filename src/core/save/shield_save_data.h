#pragma once

#include <cstdint>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The save's "Shield".
struct ShieldSaveData {
  int64_t ExpiresAt = 0;
  int64_t CooldownUntil = 0;
  int64_t NewPlayerProtectionUntil = 0;

  bool operator==(const ShieldSaveData&) const = default;
};

// The shield service's state from a saved record: a time before the epoch never protected.
ShieldSaveData RestoredShield(const ShieldSaveData& saved);

const Engine::Json::RecordFields<ShieldSaveData>& JsonFields(Engine::Json::Tag<ShieldSaveData>);

}  // namespace QuarnHalvane::Core
