#include "ui/screens/world/world_creature_art.h"

#include <algorithm>

namespace QuarnHalvane::UI {

std::string_view WorldCreatureArt::ModelKey(bool colossal, int level) {
  // The server may send a level of 0 or less; the models start at 1.
  const int at = std::max(level, 1);
  if (colossal) return at % 2 == 1 ? "ColossalTortoise" : "Colossal";
  return NormalModels[static_cast<size_t>((at - 1) % static_cast<int>(NormalModels.size()))];
}

}  // namespace QuarnHalvane::UI
