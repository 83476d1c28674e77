#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The receipt of a resource search: the first four members echo the request.
struct ResourceSearchReceipt208 {
  std::optional<std::string> RequestId;
  int64_t Revision = 0;
  std::optional<std::string> Resource;
  int32_t Level = 0;
  // The spawn found.
  std::optional<std::string> Target;
  std::optional<std::string> Error;
};

const Engine::Json::RecordFields<ResourceSearchReceipt208>& JsonFields(Engine::Json::Tag<ResourceSearchReceipt208>);

}  // namespace QuarnHalvane::Core
