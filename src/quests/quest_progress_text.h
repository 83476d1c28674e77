#pragma once

#include <string>

namespace QuarnHalvane::Quests {

// The progress text of a goal, "value / target" with the value held to the target and up to two
// decimals in the HUD language's culture.
class QuestProgressText {
 public:
  static std::string Of(double value, double target);
};

}  // namespace QuarnHalvane::Quests
