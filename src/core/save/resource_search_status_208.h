#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save/resource_search_resource_208.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// What resource searches the player may make now.
struct ResourceSearchStatus208 {
  // The server creates nearby sites for searches; when false a search only finds existing ones.
  bool Enabled = false;
  int64_t ServerTime = 0;
  std::vector<ResourceSearchResource208> Resources;
};

const Engine::Json::RecordFields<ResourceSearchStatus208>& JsonFields(Engine::Json::Tag<ResourceSearchStatus208>);

}  // namespace QuarnHalvane::Core
