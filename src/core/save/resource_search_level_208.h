#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One level of a resource search.
struct ResourceSearchLevel208 {
  int32_t Level = 0;
  // What a new site of this level holds.
  int64_t Stock = 0;
  // The search screen lists the open levels.
  bool Open = false;
  // A search at this level is allowed now; else Reason is the server's refusal key.
  bool CanSearch = false;
  // A search returns the site already found instead of a new one.
  bool ReusesTarget = false;
  std::optional<std::string> Reason;
};

const Engine::Json::RecordFields<ResourceSearchLevel208>& JsonFields(Engine::Json::Tag<ResourceSearchLevel208>);

}  // namespace QuarnHalvane::Core
