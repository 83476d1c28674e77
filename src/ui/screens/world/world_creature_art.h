#pragma once

#include <array>
#include <string_view>

namespace QuarnHalvane::UI {

// The model keys of the map's creatures, shared by the symbols, the stage and the searches.
struct WorldCreatureArt {
  static constexpr std::array<std::string_view, 3> NormalModels = {"Scuttler", "Hornback", "Grazer"};

  // A colossal creature is the tortoise at odd levels and the colossus at even ones; the others
  // take turns by level, 1, 4, 7 … the scuttler. A level below 1 counts as 1.
  static std::string_view ModelKey(bool colossal, int level);
};

}  // namespace QuarnHalvane::UI
