#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/save/ordered_set.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A task's state on the event server (kept by the server only).
struct FirstCallTask207 {
  int64_t OpenedAt = 0;
  std::optional<std::string> Route;
  std::optional<std::string> BlockedReason;
  OrderedSet<int32_t> Completed;

  bool operator==(const FirstCallTask207&) const = default;
};

const Engine::Json::RecordFields<FirstCallTask207>& JsonFields(Engine::Json::Tag<FirstCallTask207>);

}  // namespace QuarnHalvane::Core
