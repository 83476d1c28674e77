#pragma once

#include <string>

namespace QuarnHalvane::Core {

// The pictures of equipment sets and the arsenal screens' theme, named by its asset id. The
// database only points to it so far; its content arrives with the code that reads it.
struct EquipmentVisualCatalog {
  std::string id;
};

}  // namespace QuarnHalvane::Core
