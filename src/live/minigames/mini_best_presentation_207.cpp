/*
 * Turns the account's best run of the current week into a short Turkish or English text. A missing
 * account, a record from another week or a run that fails a check gives the fixed "unavailable"
 * line. Otherwise the time is followed by the score for ShieldRicochet, or by robots, HP and kills
 * for other kinds.
 */
#include "live/minigames/mini_best_presentation_207.h"

#include "engine/text/number_format.h"
#include "live/minigames/mini_calendar.h"
#include "live/minigames/mini_result_presentation_207.h"

namespace QuarnHalvane::Live {

std::string MiniBestPresentation207::Summary(const MiniAccount* account, MiniKind kind, std::int64_t now,
                                             bool english) {
  const auto text = [english](const char* turkish, const char* inEnglish) {
    return std::string(english ? inEnglish : turkish);
  };
  const MiniRun* best = nullptr;
  if (account && account->Week == MiniCalendar::Week(now)) {
    const auto found = account->Best.find(MiniKindName(kind));
    if (found != account->Best.end()) best = &found->second;
  }
  // The entry found by name must itself carry the asked kind and the account's week, so a misfiled
  // or stale run is not shown.
  if (!best || best->Kind != kind || best->Week != account->Week || !MiniResultPresentation207::IsFinal(best, best)) {
    return text("Haftalık kişisel en iyi koşu bilgisi yok.", "Weekly personal best is unavailable.");
  }
  const MiniState& s = best->State;
  std::string summary = text("Kayıtlı haftalık kişisel en iyi", "Recorded weekly personal best") + "\n" +
                        text("Süre: ", "Time: ") + Engine::FormatNumber(s.Seconds(), "0.0") + "s";
  if (kind == MiniKind::ShieldRicochet) {
    // Dividing as Decimal keeps the fraction: 10 quarters make 2.5, where integer division would
    // give 2.
    const Engine::Decimal score = Engine::Decimal(s.DisplayScoreQuarters()) / Engine::Decimal(4);
    return summary + text(" · Skor: ", " · Score: ") + Engine::FormatNumber(score, "0.#");
  }
  return summary + text(" · Robot: ", " · Robots: ") + std::to_string(s.Robots) +
         "\nHP: " + Engine::FormatNumber(s.Hp, "0.#") + text(" · Etkisiz: ", " · Eliminated: ") +
         std::to_string(s.Kills);
}

}  // namespace QuarnHalvane::Live
