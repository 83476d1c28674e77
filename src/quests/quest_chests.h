#pragma once

#include <array>
#include <cstdint>

namespace QuarnHalvane::Quests {

// One daily chest, opened by its threshold of the day's points.
struct QuestChest {
  int32_t Threshold = 0;
  // Of the day's budget, for an old day mailed before its rewards were frozen.
  double ResourceShare = 0;
  int32_t SpeedupMinutes = 0;
  int32_t FluxTubes = 0;
  int32_t Velix = 0;
};

// The five daily chests at 20, 40, 60, 80 and 100 points.
class QuestChests {
 public:
  static constexpr std::array<QuestChest, 5> All = {{
      {20, 0.002, 5, 0, 0},
      {40, 0.003, 10, 1, 0},
      {60, 0.004, 10, 1, 5},
      {80, 0.005, 15, 1, 5},
      {100, 0.006, 20, 2, 10},
  }};

  // Null for a threshold that is none of the five.
  static const QuestChest* Find(int32_t threshold) {
    for (const QuestChest& chest : All)
      if (chest.Threshold == threshold) return &chest;
    return nullptr;
  }
};

}  // namespace QuarnHalvane::Quests
