#pragma once

#include <optional>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Live {

// "mini-stop": closes a run; `cancelStart` is sent, true, only to close an abandoned start.
struct MiniStopRequest {
  std::string runId;
  std::optional<bool> cancelStart;
};

const Engine::Json::RecordFields<MiniStopRequest>& JsonFields(Engine::Json::Tag<MiniStopRequest>);

}  // namespace QuarnHalvane::Live
