/*
 * Compares the run the phone played with the run in the server's receipt and words the result
 * screen accordingly. Matches decides whether both are the same run and IsFinal whether it has
 * also ended; Title and Reward pick their text from those answers, with practice handled before
 * either run is looked at.
 */
#include "live/minigames/mini_result_presentation_207.h"

namespace QuarnHalvane::Live {
namespace {

const char* L(bool english, const char* turkish, const char* inEnglish) { return english ? inEnglish : turkish; }

std::string Tokens(const MiniRun& receipt) {
  // Widened before adding, so the sum is made in 64 bits.
  return std::to_string(std::int64_t{receipt.Earned} + receipt.LifetimeAward);
}

}  // namespace

// A null pointer or an empty id is no match. The receipt must also agree with itself about the
// game.
bool MiniResultPresentation207::Matches(const MiniRun* expected, const MiniRun* receipt) {
  return expected && receipt && !expected->Id.empty() && expected->Id == receipt->Id &&
         expected->Kind == receipt->Kind && receipt->Kind == receipt->State.Kind && expected->Week == receipt->Week &&
         expected->StartedAt == receipt->StartedAt && expected->Ordinal == receipt->Ordinal &&
         expected->State.Config == receipt->State.Config;
}

bool MiniResultPresentation207::IsFinal(const MiniRun* expected, const MiniRun* receipt) {
  return Matches(expected, receipt) && !receipt->State.Active();
}

std::string MiniResultPresentation207::Title(bool english, bool practice, const MiniRun* expected,
                                             const MiniRun* receipt) {
  if (practice) return L(english, "ANTRENMAN BİTTİ", "PRACTICE COMPLETE");
  if (IsFinal(expected, receipt)) return L(english, "KOŞU TAMAMLANDI", "RUN COMPLETE");
  return L(english, "SONUÇ DOĞRULANMADI", "RESULT UNCONFIRMED");
}

std::string MiniResultPresentation207::Reward(bool english, bool practice, const MiniRun* expected,
                                              const MiniRun* receipt) {
  if (practice) return L(english, "Antrenman: ödül ve hak tüketimi yok.", "Practice: no rewards or entry cost.");
  // True only for a receipt that is not null, so it can be dereferenced below.
  if (IsFinal(expected, receipt)) {
    return L(english, "Kazanılan Mini Jeton: ", "Mini Tokens earned: ") + Tokens(*receipt);
  }
  std::string text;
  // Same run, not yet ended: the tokens so far go above the warning. Without a match the warning
  // stands alone.
  if (Matches(expected, receipt)) {
    text = L(english, "Son doğrulanan Mini Jeton: ", "Last confirmed Mini Tokens: ") + Tokens(*receipt) + "\n";
  }
  return text + L(english,
                  "Nihai sonuç doğrulanmadı. Yalnız sunucunun kabul ettiği ilerleme geçerlidir; koşuya devam edilmez.",
                  "Final result is unconfirmed. Only server-accepted progress counts; this run cannot resume.");
}

}  // namespace QuarnHalvane::Live
