#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"
#include "live/minigames/mini_records.h"

namespace QuarnHalvane::Live {

// "mini-input": one batch of at most 40 inputs, `from` being the inputs already accepted.
struct MiniInputRequest {
  std::string runId;
  std::int32_t from = 0;
  std::vector<MiniInput> inputs;
};

const Engine::Json::RecordFields<MiniInputRequest>& JsonFields(Engine::Json::Tag<MiniInputRequest>);

}  // namespace QuarnHalvane::Live
