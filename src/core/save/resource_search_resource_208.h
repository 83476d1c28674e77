/*
 * Declares the record that groups a resource with its search levels, and the accessor for its JSON
 * fields.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save/resource_search_level_208.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One resource of the resource searches.
struct ResourceSearchResource208 {
  std::optional<std::string> Resource;
  int64_t Remaining = 0;
  // Held by value, so copying the resource copies its levels.
  std::vector<ResourceSearchLevel208> Levels;
};

const Engine::Json::RecordFields<ResourceSearchResource208>& JsonFields(Engine::Json::Tag<ResourceSearchResource208>);

}  // namespace QuarnHalvane::Core
