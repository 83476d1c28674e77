#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace QuarnHalvane::Quests {

// One displayed quest goal, built fresh on every read and never saved: "growth:" level ":" "a"
// or "b" for a growth goal, "daily:" 1 to 14 for a daily row.
struct QuestRow {
  std::string Id;
  std::string TitleTr;
  std::string TitleEn;
  std::string Progress;
  // The Turkish reason the goal cannot be completed yet; none when it can.
  std::optional<std::string> Unavailable;
  // The counter key a growth goal reads; none for daily rows.
  std::optional<std::string> TargetKey;
  // The Command Centre level at which the goal opens (5 for daily rows).
  int32_t CommandLevel = 0;
  // Growth: ever completed; daily: complete today.
  bool Complete = false;
  // Growth goals only.
  bool Claimed = false;
  bool Locked = false;
};

}  // namespace QuarnHalvane::Quests
