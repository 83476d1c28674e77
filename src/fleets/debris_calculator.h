#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/debris_outcome.h"

namespace QuarnHalvane::Core {
struct ResourceAmount;
struct UnitDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Fleets {

// What lost units leave for salvage: a share of their canonical Metal, Ionex and EnergyCrystal
// cost. Pure.
struct DebrisCalculator {
  static constexpr double RecoverableShare = 0.4;
  static constexpr int64_t SpawnThreshold = 750;
  static constexpr std::string_view MetalId = "Metal";
  static constexpr std::string_view IonexId = "Ionex";
  static constexpr std::string_view CrystalId = "EnergyCrystal";

  struct Loss {
    const Core::UnitDefinition* Unit = nullptr;
    int32_t Tier = 1;
    int32_t Count = 0;
  };

  // Losses without a unit, a count, the tier or a canonical cost leave nothing.
  static Core::DebrisOutcome For(std::span<const Loss> losses);
  // The recoverable part of a summed cost, rounded half away from zero; 0 for a sum ≤ 0.
  static int32_t Recover(double cost);
};

}  // namespace QuarnHalvane::Fleets
