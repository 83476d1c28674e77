/*
 * Formats a record's remaining XP debt and bottle progress as a three-line text in English or
 * Turkish, for display as it stands.
 */
#include "dssa/dssa_xp_presentation_208.h"

#include "core/save/dssa_progress_state.h"
#include "engine/text/number_format.h"

namespace QuarnHalvane::Dssa {

std::string DssaXpPresentation208::Summary(const Core::DssaProgressState* state, bool english) {
  if (state == nullptr || state->XpBottleVersion208 != 1) return {};
  // Invariant numbers in both languages: the server writes them so.
  const std::string debt =
      Engine::FormatNumber(state->LegacyXpDebt208, "0.############################", Engine::Culture::Invariant);
  // The debt keeps its decimals without trailing zeros, while the remainder is written as a whole
  // number, as in 250 / 1000.
  const std::string remainder = Engine::FormatNumber(state->XpBottleRemainder208, "0", Engine::Culture::Invariant);
  if (english) {
    return "Previous accrual: " + debt + " XP\nBottle progress: " + remainder +
           " / 1000 XP\nCompleted bottles go to Items. Partial XP is saved.";
  }
  return "Eski birikim: " + debt + " XP\nŞişe ilerlemesi: " + remainder +
         " / 1000 XP\nTamamlanan şişeler Eşyalar'a gider. Kalan XP korunur.";
}

}  // namespace QuarnHalvane::Dssa
