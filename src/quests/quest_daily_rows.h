#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "quests/quest_row.h"

namespace QuarnHalvane::Core {
struct QuestDay;
}

namespace QuarnHalvane::Quests {

// The fourteen daily rows of a day, 10 points each, read from the day's counters alone. Row 2
// waits for a production reference this build does not have, so a day yields at most 130.
class QuestDailyRows {
 public:
  static constexpr int32_t Count = 14;
  static constexpr int32_t PointsPerRow = 10;
  static constexpr std::string_view NoReferenceText = "CC üretim referansı henüz tanımlanmadı.";

  // The rows of a day; without a record every row is locked and rows 8 and 9 take their
  // ordinary form.
  static std::vector<QuestRow> Build(const Core::QuestDay* day);
  // The day's points without building the rows' texts.
  static int32_t Points(const Core::QuestDay* day);
};

}  // namespace QuarnHalvane::Quests
