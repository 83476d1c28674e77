#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {
struct UnitDefinition;
}

namespace QuarnHalvane::Defence {

struct GarrisonRules {
  static constexpr int32_t CaptainSlots = 3;
  // Each supporting captain counts with this share of its bonus.
  static constexpr double SupportCaptainShare = 0.25;

  // A march's tonnage at the level. Throws Engine::ArgumentOutOfRangeError below level 1.
  static int32_t Capacity(int32_t commandCentreLevel);
  // Robots and combat hulls; civilian ships and structures cannot garrison.
  static bool IsEligible(const Core::UnitDefinition* unit);
};

}  // namespace QuarnHalvane::Defence
