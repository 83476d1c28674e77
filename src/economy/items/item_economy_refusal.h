#pragma once

#include <stdexcept>
#include <string>

namespace QuarnHalvane::Economy {

// A refusal of the item economy (crate catalogues, crate plans): the message is the player's
// Turkish text, shown as it stands. Thrown rather than returned because the catalogue and the
// crate execution refuse from deep inside their steps and must leave everything unchanged;
// callers catch exactly this type, never std::invalid_argument as a whole, so that a wiring
// error still surfaces as one.
class ItemEconomyRefusal : public std::invalid_argument {
 public:
  explicit ItemEconomyRefusal(const std::string& text) : std::invalid_argument(text) {}
  explicit ItemEconomyRefusal(const char* text) : std::invalid_argument(text) {}
};

}  // namespace QuarnHalvane::Economy
