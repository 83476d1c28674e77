#include "quests/quest_progress_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/text/number_format.h"

namespace QuarnHalvane::Quests {

namespace {

// The rows are rebuilt on every tick and their numbers are nearly always whole: those are
// written as plain digits, which is what "0.##" gives for them in every culture.
void Append(std::string& out, double value) {
  if (value == std::trunc(value) && std::abs(value) < 1e15) {
    // Through an integer, so that minus zero reads as "0".
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(value));
    out.append(digits, written.ptr);
    return;
  }
  out += Engine::FormatNumber(value, "0.##");
}

}  // namespace

std::string QuestProgressText::Of(double value, double target) {
  std::string text;
  Append(text, std::min(value, target));
  text += " / ";
  Append(text, target);
  return text;
}

}  // namespace QuarnHalvane::Quests
