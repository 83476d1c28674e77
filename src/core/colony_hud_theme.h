#pragma once

#include <string>

namespace QuarnHalvane::Core {

// The HUD's fonts, icons and building titles, named by its asset id. The database only points to
// it so far; its content arrives with the code that reads it.
struct ColonyHudTheme {
  std::string id;
};

}  // namespace QuarnHalvane::Core
