#pragma once

#include <stdexcept>
#include <string>

namespace QuarnHalvane::Core {

// A refusal of the item economy (crate catalogues, crate plans, the alliance fund): the message
// is the player's Turkish text, shown as it stands. Thrown rather than returned because the rules
// refuse from deep inside their steps and must leave everything unchanged; callers catch exactly
// this type, never std::invalid_argument as a whole, so that a wiring error still surfaces as one.
class ItemEconomyRefusal : public std::invalid_argument {
 public:
  explicit ItemEconomyRefusal(const std::string& text) : std::invalid_argument(text) {}
  explicit ItemEconomyRefusal(const char* text) : std::invalid_argument(text) {}
};

}  // namespace QuarnHalvane::Core
