#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// How often one thing was supported during the prologue.
struct PrologueSupportUse {
  std::optional<std::string> Key;
  int32_t Count = 0;
};

// The save's "PrologueSupport".
struct PrologueSupportSaveData {
  bool Active = false;
  int64_t CompletedAt = 0;
  bool CompletionAcknowledged = false;
  std::optional<std::vector<PrologueSupportUse>> Used;
};

const Engine::Json::RecordFields<PrologueSupportUse>& JsonFields(Engine::Json::Tag<PrologueSupportUse>);
const Engine::Json::RecordFields<PrologueSupportSaveData>& JsonFields(Engine::Json::Tag<PrologueSupportSaveData>);

}  // namespace QuarnHalvane::Core
