#pragma once

#include <string>

namespace QuarnHalvane::Core {

// One captain of the game data, found by id ("CAP_B01"). The database holds only what the
// lookups need so far; the captain's abilities are described with the captain rules.
struct CaptainDefinition {
  std::string id;
  std::string displayName;
};

}  // namespace QuarnHalvane::Core
