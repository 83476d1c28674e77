#pragma once

#include <string>

#include "engine/json/json_fwd.h"
#include "live/minigames/mini_records.h"

namespace QuarnHalvane::Live {

// "mini-start": the client's new run id (a GUID as 32 digits), the game by its name and the
// rules revision.
struct MiniStartRequest {
  std::string runId;
  std::string game;
  std::string config = MiniState::Version;
};

const Engine::Json::RecordFields<MiniStartRequest>& JsonFields(Engine::Json::Tag<MiniStartRequest>);

}  // namespace QuarnHalvane::Live
