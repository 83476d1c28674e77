#pragma once

#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One use of a server-held item, as the server accepted it and as the device that made it
// keeps it until a reply acknowledges its id.
struct ArenaItemUse {
  std::string Id;      // the use's request id
  std::string Device;  // the DeviceId of the device that made it
  std::string Item;
  std::string Target;  // what the item is used on, such as a speed-up target key
  bool Completed = false;
  bool Cancelled = false;

  bool operator==(const ArenaItemUse&) const = default;
};

const Engine::Json::RecordFields<ArenaItemUse>& JsonFields(Engine::Json::Tag<ArenaItemUse>);

}  // namespace QuarnHalvane::Core
