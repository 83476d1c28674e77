#pragma once

#include <string>

namespace QuarnHalvane::Core {

// The authored local world map, named by its asset id. The database only points to it so far; its
// content arrives with the code that reads it.
struct WorldMapDefinition {
  std::string id;
};

}  // namespace QuarnHalvane::Core
