#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One change of an alliance's convoy (or fund) access.
struct ConvoyAccess {
  int64_t At = 0;
  bool Open = false;
};

// One alliance's convoy route in the strategic state.
struct ConvoyRoute {
  std::string Alliance;
  // When the alliance first qualified, and its next visit.
  int64_t FirstAt = 0;
  int64_t NextAt = 0;
  // Consecutive visits.
  int32_t Streak = 0;
  // Oldest first.
  std::vector<ConvoyAccess> Access;
};

const Engine::Json::RecordFields<ConvoyAccess>& JsonFields(Engine::Json::Tag<ConvoyAccess>);
const Engine::Json::RecordFields<ConvoyRoute>& JsonFields(Engine::Json::Tag<ConvoyRoute>);

}  // namespace QuarnHalvane::Core
