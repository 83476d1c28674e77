#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Core {

// A fact the event server counted (kept by the server only).
struct FirstCallFact207 {
  std::optional<std::string> AccountId;
  std::optional<std::string> SourceId;
  std::optional<std::string> Kind;
  int64_t At = 0;
  Engine::Decimal Amount;

  bool operator==(const FirstCallFact207&) const = default;
};

const Engine::Json::RecordFields<FirstCallFact207>& JsonFields(Engine::Json::Tag<FirstCallFact207>);

}  // namespace QuarnHalvane::Core
