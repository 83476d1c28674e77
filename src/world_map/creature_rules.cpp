/*
 * Computes a creature's strength, visibility and hunt rewards from its level, with no state kept
 * between calls. The scaling functions Ratio, TierFor and TonnageFor throw on an invalid level,
 * while the reward functions answer 0. Base rewards grow out of the cost table; Metal and Ionex
 * come from tables of their own.
 */
#include "world_map/creature_rules.h"

#include <algorithm>
#include <cmath>

#include "core/march_capacity_rules.h"
#include "engine/core/argument_error.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::World {

namespace {

// Level n is at index n - 1, so level 3 costs 137; valid levels have to stay within 1..30.
constexpr int32_t CostSpu[30] = {92,  114, 137, 163, 191,  222,  254,  295,  335,  378,  423,  473,  526,  592,  656,
                                 724, 798, 876, 977, 1071, 1172, 1279, 1425, 1557, 1729, 1972, 2111, 2415, 2716, 3079};
constexpr int32_t LastResourceLevel = 26;
constexpr double MetalByLevel[LastResourceLevel] = {
    3726,   4617,   5548,   6602,   7736,   8991,    10287,   11948,   39237,   44211,   49363,   55852,    186737,
    206453, 228153, 250726, 860141, 955055, 1046178, 1140032, 3972969, 4316906, 4752040, 9873617, 10812164, 21223818};
constexpr double IonexByLevel[LastResourceLevel] = {
    1518,  1881,  2260,   2690,   3152,   3663,   4191,   4868,    16036,   18070,   20176,   22827,   76099,
    84133, 92976, 102175, 351046, 389783, 426972, 465276, 1622439, 1762893, 1940588, 4031747, 4414989, 8666658};

double NormalHunt(const double (&table)[LastResourceLevel], int32_t level, double bonus) {
  // Checked before the table is read; a bonus of -1 or less would leave nothing or a negative
  // amount.
  if (!CreatureScaling::IsValidLevel(level) || !std::isfinite(bonus) || bonus <= -1) return 0;
  // Levels past 26 use the last entry: a valid level 28 with a bonus of 0.5 gives 1.5 * 21223818 =
  // 31835727 Metal.
  return (1 + bonus) * table[std::min(level, LastResourceLevel) - 1];
}

}  // namespace

void CreatureScaling::RequireValidLevel(int32_t level) {
  if (!IsValidLevel(level)) {
    throw Engine::ArgumentOutOfRangeError(
        "level", "Creature level must be " + std::to_string(MinLevel) + ".." + std::to_string(MaxLevel) + ".");
  }
}

double CreatureScaling::Ratio(int32_t level) {
  RequireValidLevel(level);
  return RatioBase + RatioPerLevel * level;
}

int32_t CreatureScaling::TierFor(int32_t level) {
  RequireValidLevel(level);
  int32_t tier = 0;
  // The tier is the number of unlock levels reached; if they were 1, 5 and 10, level 7 would give
  // 2.
  for (int32_t unlock : TierUnlockCommandCenter) tier += unlock <= level ? 1 : 0;
  return tier;
}

int32_t CreatureScaling::TonnageFor(int32_t level) {
  const int32_t capacity = Core::MarchCapacityRules::ForCommandCenterLevel(level);
  return static_cast<int32_t>(Engine::RoundHalfAwayFromZero(Ratio(level) * capacity));
}

bool CreatureScaling::IsVisibleTo(int32_t creatureLevel, int32_t playerCommandCentreLevel) {
  return IsValidLevel(creatureLevel) && creatureLevel <= playerCommandCentreLevel;
}

Core::CreatureVariant CreatureScaling::SharedWorldVariant208(int32_t sector) {
  if (sector < 0 || sector > 63) return Core::CreatureVariant::None;
  // Variants repeat 1, 2, 3 over the sectors: sector 4 gives 4 % 3 + 1 = 2.
  return static_cast<Core::CreatureVariant>(sector % 3 + 1);
}

int32_t CreatureReward::NeutralHuntCost(int32_t level) { return IsValidLevel(level) ? CostSpu[level - 1] : 0; }

double CreatureReward::BaseRewardSpu(int32_t level) {
  const int32_t cost = NeutralHuntCost(level);
  // An invalid level arrives here as cost 0.
  if (cost < 1) return 0;
  return std::min(cost * RewardMultiplier, RewardCapSpu);
}

double CreatureReward::FinalRewardSpu(int32_t level, double creatureLootBonus) {
  if (!std::isfinite(creatureLootBonus) || 1 + creatureLootBonus <= 0) return 0;
  // The bonus is applied after the cap, so a positive one can lift the reward above it.
  return (1 + creatureLootBonus) * BaseRewardSpu(level);
}

double CreatureReward::NormalHuntMetal(int32_t level, double bonus) { return NormalHunt(MetalByLevel, level, bonus); }

double CreatureReward::NormalHuntIonex(int32_t level, double bonus) { return NormalHunt(IonexByLevel, level, bonus); }

}  // namespace QuarnHalvane::World
