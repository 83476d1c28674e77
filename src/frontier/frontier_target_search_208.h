#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/save/frontier_ecology_state.h"

namespace QuarnHalvane::Core {
struct TestColony;
struct TestWorldState;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Frontier {

enum class FrontierSearchStatus208 : int32_t {
  Found = 0,
  WaitingForWorld = 1,
  WaitingForColony = 2,
  LevelUnavailable = 3,
  ResourceLocked = 4,
  NoEligibleTarget = 5,
};

struct FrontierSearchResult208 {
  FrontierSearchStatus208 Status = FrontierSearchStatus208::WaitingForWorld;
  // A copy of the chosen spawn; none unless found.
  std::optional<Core::FrontierSpawn> Target;
  // In squares; 0 when nothing was found.
  double Distance = 0;
};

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
