#pragma once

#include <string>

namespace QuarnHalvane::Core {
struct DssaProgressState;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Dssa {

// The three lines on the XP-bottle conversion, while the server has it active.
struct DssaXpPresentation208 {
  // Empty without a state or while XpBottleVersion208 is not 1.
  static std::string Summary(const Core::DssaProgressState* state, bool english);
};

}  // namespace QuarnHalvane::Dssa
