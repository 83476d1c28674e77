#pragma once

#include <cstdint>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A job of the player's world, as the server lists it.
struct ArenaWorldJob {
  std::string Id;
  std::string Label;
  std::int64_t CompletesAt = 0;
  bool Paused = false;
};

const Engine::Json::RecordFields<ArenaWorldJob>& JsonFields(Engine::Json::Tag<ArenaWorldJob>);

}  // namespace QuarnHalvane::Core
