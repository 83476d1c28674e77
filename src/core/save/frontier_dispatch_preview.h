#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The reply of "gather-preview": what a gathering dispatch to a spawn would take.
struct FrontierDispatchPreview {
  std::optional<std::string> Target;
  // Why the dispatch cannot go; none when it can.
  std::optional<std::string> Error;
  // Haulers available and suggested.
  int32_t Available = 0;
  int32_t Recommended = 0;
  double CapacityPerShip = 0;
  double GatherPerHour = 0;
  // One way.
  int64_t TravelSeconds = 0;
};

const Engine::Json::RecordFields<FrontierDispatchPreview>& JsonFields(Engine::Json::Tag<FrontierDispatchPreview>);

}  // namespace QuarnHalvane::Core
