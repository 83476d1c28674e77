#include "quests/quest_progress_text.h"

#include <algorithm>

#include "engine/text/number_format.h"

namespace QuarnHalvane::Quests {

std::string QuestProgressText::Of(double value, double target) {
  return Engine::FormatNumber(std::min(value, target), "0.##") + " / " + Engine::FormatNumber(target, "0.##");
}

}  // namespace QuarnHalvane::Quests
