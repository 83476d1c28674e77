#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {

// What a fleet-editing colony command snapshots of the live fleet and captains, so that the
// command is refused when that state changed between queuing and sending. Main thread only.
class IFleetEditFacts183 {
 public:
  virtual ~IFleetEditFacts183() = default;
  // The fleet slot record of that index as JSON; none when the index names no slot.
  virtual std::optional<Engine::Json::Value> Slot(int64_t index) const = 0;
  virtual bool OwnsCaptain(std::string_view captainId) const = 0;
  virtual std::vector<std::string> ActiveRoster() const = 0;
  // No duty names the captain.
  virtual bool CaptainFree(std::string_view captainId) const = 0;
};

}  // namespace QuarnHalvane::Server
