#pragma once

#include <string_view>

namespace QuarnHalvane::Core {

// Which modifier sources belong to the alliance frontier, so that the hulls the frontier's
// bonuses must not reach can take them out again.
struct FrontierEffects {
  static constexpr std::string_view SourceId = "alliance:frontier";

  // The frontier's own source id and every id under it ("alliance:frontier:…"), ordinal.
  static bool Owns(std::string_view sourceId);
};

}  // namespace QuarnHalvane::Core
