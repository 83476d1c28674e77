#pragma once

#include <cstdint>
#include <string_view>

#include "frontier/frontier_search_result_208.h"

namespace QuarnHalvane::Core {
struct TestColony;
struct TestWorldState;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Frontier {

// The nearest spawn of a kind and level that the player's colony may take on, from the
// shared-world document: a pure function of its inputs.
class FrontierTargetSearch208 {
 public:
  // `kind` is one of the frontier's resources, "creature" or "colossal"; `now` the shared-world
  // time in Unix seconds. `world` may be null.
  static FrontierSearchResult208 Find(const Core::TestWorldState* world, std::string_view colonyId,
                                      std::string_view kind, int32_t level, int64_t now);
  static double DistanceSquared(const Core::TestColony& colony, const Core::FrontierSpawn& spawn);
  // The building that unlocks a resource kind; empty for anything else.
  static std::string_view UnlockingBuilding(std::string_view resource);
};

}  // namespace QuarnHalvane::Frontier
