#pragma once

#include <string>

namespace QuarnHalvane::Core {

// One research of the catalogue, found by id. The database holds only what the lookups need
// so far; levels, gates and bonuses come with the research catalogue.
struct ResearchDefinition {
  std::string id;
  std::string displayName;
};

}  // namespace QuarnHalvane::Core
