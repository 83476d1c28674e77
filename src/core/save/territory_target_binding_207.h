#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A territory target's state when the server bound an order to it; the colony carries it and
// reads nothing of it.
struct TerritoryTargetBinding207 {
  std::string Alliance;
  std::string TargetOwner;
  int64_t ProtectedUntil = 0;
  std::string HeadquartersAlliance;
  // Absent when no headquarters was under way; then not written at all.
  std::optional<int64_t> HeadquartersStartedAt;
};

const Engine::Json::RecordFields<TerritoryTargetBinding207>& JsonFields(Engine::Json::Tag<TerritoryTargetBinding207>);

}  // namespace QuarnHalvane::Core
