#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace QuarnHalvane::Quests {

// One permanent growth goal: a counter key (for a building goal "building:" + its id) that must
// reach the target, and for one goal a second key beside it.
struct QuestGrowthGoal {
  int32_t Level = 0;
  char Letter = 'a';
  std::string_view TitleTr;
  std::string_view TitleEn;
  std::string_view Key;
  double Target = 0;
  // The building id of a building goal; empty for the others.
  std::string_view Building;
  std::string_view SecondKey;
  double SecondTarget = 0;
};

// The 60 growth goals, two for each Command Centre level 1 to 30, in the order the rows show.
class QuestGrowthGoals {
 public:
  static constexpr int32_t Levels = 30;
  static constexpr std::size_t Count = 2 * Levels;

  static const std::array<QuestGrowthGoal, Count>& All();
  // "growth:" level ":" letter.
  static std::string Id(const QuestGrowthGoal& goal);
};

}  // namespace QuarnHalvane::Quests
