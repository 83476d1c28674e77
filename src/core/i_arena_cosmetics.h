#pragma once

#include <string_view>

namespace QuarnHalvane::Core {

// What other parts of the game award to the player's cosmetics: background pieces and titles.
// Both are sets, so adding an owned one changes nothing. The arena's cosmetics record
// implements it.
class IArenaCosmetics {
 public:
  virtual ~IArenaCosmetics() = default;
  virtual void AddBackgroundPiece(std::string_view id) = 0;
  virtual void AddTitle(std::string_view id) = 0;
};

}  // namespace QuarnHalvane::Core
