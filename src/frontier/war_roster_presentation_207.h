#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QuarnHalvane::Core {
struct FrontierStrategicState;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Frontier {

struct FrontierSite;

// A player's standing on the war roster of a stronghold, in Turkish or (english) English.
struct WarRosterPresentation207 {
  // The roster status of the player of the alliance for the site's running or next war at
  // `now`; a fallback text when the state cannot tell.
  static std::string Summary(const Core::FrontierStrategicState* state, const FrontierSite* site,
                             std::string_view alliance, std::string_view player, int64_t now, bool english);
};

}  // namespace QuarnHalvane::Frontier
