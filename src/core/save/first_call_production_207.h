#pragma once

#include <cstdint>

#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Core {

// A span of production the event server counted (kept by the server only).
struct FirstCallProduction207 {
  int64_t From = 0;
  int64_t Through = 0;
  Engine::Decimal Amount;

  bool operator==(const FirstCallProduction207&) const = default;
};

const Engine::Json::RecordFields<FirstCallProduction207>& JsonFields(Engine::Json::Tag<FirstCallProduction207>);

}  // namespace QuarnHalvane::Core
