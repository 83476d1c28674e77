#pragma once

#include <cstdint>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A span of work the event server counted (kept by the server only).
struct FirstCallWork207 {
  int64_t Through = 0;
  int64_t NaturalSeconds = 0;
  int64_t SkippedSeconds = 0;

  bool operator==(const FirstCallWork207&) const = default;
};

const Engine::Json::RecordFields<FirstCallWork207>& JsonFields(Engine::Json::Tag<FirstCallWork207>);

}  // namespace QuarnHalvane::Core
