#pragma once

#include <cstdint>

#include "core/map_object_kind.h"

namespace QuarnHalvane::World {

// Level, tier and tonnage of creatures.
struct CreatureScaling {
  static constexpr int32_t MinLevel = 1;
  static constexpr int32_t MaxLevel = 30;
  static constexpr double RatioBase = 0.67;
  static constexpr double RatioPerLevel = 0.0135;
  // The first creature level of tiers 1 to 10.
  static constexpr int32_t TierUnlockCommandCenter[] = {1, 5, 9, 13, 17, 21, 24, 26, 28, 30};

  static bool IsValidLevel(int32_t level) { return level >= MinLevel && level <= MaxLevel; }
  // Throws Engine::ArgumentOutOfRangeError ("level", "Creature level must be 1..30.").
  static void RequireValidLevel(int32_t level);
  static double Ratio(int32_t level);
  static int32_t TierFor(int32_t level);
  // Ratio × the march capacity at a Command Centre of the creature's level, rounded half away
  // from zero. The capacity is asked first, so level 0 fails with the march capacity error.
  static int32_t TonnageFor(int32_t level);
  static int32_t MaxTier() { return 10; }
  // Shown when its level is valid and not above the player's Command Centre level.
  static bool IsVisibleTo(int32_t creatureLevel, int32_t playerCommandCentreLevel);
  // Frontier sectors 0..63 take Raider, Guardian and Warship in turn; None for any other.
  static Core::CreatureVariant SharedWorldVariant208(int32_t sector);
};

// Hunt rewards by creature level, in supply units (SPU) and resources.
struct CreatureReward {
  static constexpr double RewardMultiplier = 1.5;
  static constexpr double RewardCapSpu = 2958;
  static constexpr int32_t SpuMetal = 11;
  static constexpr int32_t SpuIonex = 4;
  static constexpr int32_t SpuCrystal = 0;
  static constexpr int32_t SpuTotal = 15;

  static bool IsValidLevel(int32_t level) { return CreatureScaling::IsValidLevel(level); }
  // 0 for an invalid level.
  static int32_t NeutralHuntCost(int32_t level);
  static double BaseRewardSpu(int32_t level);
  // 0 when 1 + bonus ≤ 0 or the bonus is not finite.
  static double FinalRewardSpu(int32_t level, double creatureLootBonus);
  // Levels above 26 pay what level 26 pays; 0 for an invalid level, bonus ≤ −1 or not finite.
  static double NormalHuntMetal(int32_t level, double bonus);
  static double NormalHuntIonex(int32_t level, double bonus);
};

// The tonnage band of the creature the tutorial sends the player against.
struct TutorialCreature {
  static constexpr int32_t MinTonnage = 5;
  static constexpr int32_t MaxTonnage = 10;
  static bool IsWithinBand(int32_t tonnage) { return tonnage >= MinTonnage && tonnage <= MaxTonnage; }
};

}  // namespace QuarnHalvane::World
