#pragma once

#include <string>

namespace QuarnHalvane::Core {

// The captains' presentation texts and portraits, named by its asset id. The database only points
// to it so far; its content arrives with the code that reads it.
struct CaptainPresentationCatalog {
  std::string id;
};

}  // namespace QuarnHalvane::Core
