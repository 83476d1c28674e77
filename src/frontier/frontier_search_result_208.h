#pragma once

#include <optional>

#include "core/save/frontier_ecology_state.h"
#include "frontier/frontier_search_status_208.h"

namespace QuarnHalvane::Frontier {

struct FrontierSearchResult208 {
  FrontierSearchStatus208 Status = FrontierSearchStatus208::WaitingForWorld;
  // A copy of the chosen spawn; none unless found.
  std::optional<Core::FrontierSpawn> Target;
  // In squares; 0 when nothing was found.
  double Distance = 0;
};

}  // namespace QuarnHalvane::Frontier
