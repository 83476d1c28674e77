#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The receipt of a creature search: the first three members echo the request.
struct CreatureSearchReceipt208 {
  std::optional<std::string> RequestId;
  int64_t Revision = 0;
  int32_t Level = 0;
  // The creature spawn found.
  std::optional<std::string> Target;
  std::optional<std::string> Error;
};

const Engine::Json::RecordFields<CreatureSearchReceipt208>& JsonFields(Engine::Json::Tag<CreatureSearchReceipt208>);

}  // namespace QuarnHalvane::Core
