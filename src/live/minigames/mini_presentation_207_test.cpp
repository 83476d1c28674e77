/*
 * Checks the texts shown after a run and for the weekly best, in English and Turkish. Receipt and
 * WithBest build a valid run and an account holding it, and the table cases then vary single
 * fields. The result tests cover when a receipt belongs to the expected run and when it is final,
 * which decides between earned tokens and an unconfirmed result. The best tests cover number
 * formatting under a scoped culture and the conditions that make a best unavailable.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/culture.h"
#include "live/minigames/mini_best_presentation_207.h"
#include "live/minigames/mini_calendar.h"
#include "live/minigames/mini_result_presentation_207.h"
#include "live/minigames/mini_simulation.h"

namespace QuarnHalvane::Live {
namespace {

constexpr std::int64_t kNow = 1772452800;

MiniRun Receipt(MiniKind kind = MiniKind::ShieldRicochet) {
  MiniRun run;
  run.Id = "0123456789abcdef0123456789abcdef";
  run.Kind = kind;
  run.Week = MiniCalendar::Week(kNow);
  run.StartedAt = kNow;
  run.Ordinal = 3;
  run.State = MiniSimulation::Create(kind, 5, 1);
  // Earned and LifetimeAward add up to the 11 tokens the reward lines show: 6 + 5.
  run.Earned = 6;
  run.LifetimeAward = 5;
  return run;
}

TEST(MiniResultPresentationTest, AReceiptMatchesOnlyTheRunItStandsFor) {
  const MiniRun expected = Receipt();
  struct Case {
    const char* what;
    void (*change)(MiniRun&);
    bool matches;
  };
  // Identity fields must agree, while Tick may differ, because a receipt carries the run's later
  // progress.
  const Case cases[] = {
      {"the same", [](MiniRun&) {}, true},
      {"progress differs", [](MiniRun& r) { r.State.Tick = 900; }, true},
      {"id", [](MiniRun& r) { r.Id = "other"; }, false},
      {"kind", [](MiniRun& r) { r.Kind = MiniKind::SealProtocol; }, false},
      {"state kind", [](MiniRun& r) { r.State.Kind = MiniKind::SealProtocol; }, false},
      {"week", [](MiniRun& r) { r.Week += 1; }, false},
      {"start", [](MiniRun& r) { r.StartedAt += 1; }, false},
      {"ordinal", [](MiniRun& r) { r.Ordinal = 4; }, false},
      {"config", [](MiniRun& r) { r.State.Config = "mini-089-v1"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MiniRun receipt = expected;
    c.change(receipt);
    EXPECT_EQ(MiniResultPresentation207::Matches(&expected, &receipt), c.matches);
  }
  // An empty id matches nothing, not even the very same run.
  MiniRun empty = expected;
  empty.Id.clear();
  EXPECT_FALSE(MiniResultPresentation207::Matches(&empty, &empty));
  EXPECT_FALSE(MiniResultPresentation207::Matches(&expected, nullptr));
  EXPECT_FALSE(MiniResultPresentation207::Matches(nullptr, &expected));
  // Matching is not enough to be final: the receipt's own state must have ended, while the
  // expected run may still be active.
  EXPECT_FALSE(MiniResultPresentation207::IsFinal(&expected, &expected));
  MiniRun ended = expected;
  ended.State.End = MiniEnd::Defeated;
  EXPECT_TRUE(MiniResultPresentation207::IsFinal(&expected, &ended));
}

TEST(MiniResultPresentationTest, TitlesAndRewardLinesInBothLanguages) {
  const MiniRun expected = Receipt();
  MiniRun ended = expected;
  ended.State.End = MiniEnd::Exit;
  MiniRun other = expected;
  // Only Ordinal differs, which is enough to make it another run, so its token count must not be
  // shown.
  other.Ordinal = 9;
  struct Case {
    const char* what;
    bool practice;
    const MiniRun* receipt;
    const char* titleEn;
    const char* titleTr;
    const char* rewardEn;
    const char* rewardTr;
  };
  const std::string unconfirmedEn =
      "Final result is unconfirmed. Only server-accepted progress counts; this run cannot resume.";
  const std::string unconfirmedTr =
      "Nihai sonuç doğrulanmadı. Yalnız sunucunun kabul ettiği ilerleme geçerlidir; koşuya devam edilmez.";
  // A receipt of the right run that is still active shows its tokens so far, then the warning.
  // These strings must outlive cases, which keeps only their c_str() pointers.
  const std::string lastEn = "Last confirmed Mini Tokens: 11\n" + unconfirmedEn;
  const std::string lastTr = "Son doğrulanan Mini Jeton: 11\n" + unconfirmedTr;
  // Practice is decided first: its receipt has ended with 11 tokens, yet no token count appears.
  const Case cases[] = {
      {"practice", true, &ended, "PRACTICE COMPLETE", "ANTRENMAN BİTTİ", "Practice: no rewards or entry cost.",
       "Antrenman: ödül ve hak tüketimi yok."},
      {"final", false, &ended, "RUN COMPLETE", "KOŞU TAMAMLANDI", "Mini Tokens earned: 11", "Kazanılan Mini Jeton: 11"},
      {"still active", false, &expected, "RESULT UNCONFIRMED", "SONUÇ DOĞRULANMADI", lastEn.c_str(), lastTr.c_str()},
      {"another run", false, &other, "RESULT UNCONFIRMED", "SONUÇ DOĞRULANMADI", unconfirmedEn.c_str(),
       unconfirmedTr.c_str()},
      {"no receipt", false, nullptr, "RESULT UNCONFIRMED", "SONUÇ DOĞRULANMADI", unconfirmedEn.c_str(),
       unconfirmedTr.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MiniResultPresentation207::Title(true, c.practice, &expected, c.receipt), c.titleEn);
    EXPECT_EQ(MiniResultPresentation207::Title(false, c.practice, &expected, c.receipt), c.titleTr);
    EXPECT_EQ(MiniResultPresentation207::Reward(true, c.practice, &expected, c.receipt), c.rewardEn);
    EXPECT_EQ(MiniResultPresentation207::Reward(false, c.practice, &expected, c.receipt), c.rewardTr);
  }
}

// Files the run under its kind's name and gives the account the run's week, so the result is a
// current best until a case changes it.
MiniAccount WithBest(const MiniRun& best) {
  MiniAccount a;
  a.Week = best.Week;
  a.Best[MiniKindName(best.Kind)] = best;
  return a;
}

TEST(MiniBestPresentationTest, TheWeeklyBestReadsInTheHudCulture) {
  MiniRun seal = Receipt(MiniKind::SealProtocol);
  // 4523 ticks / 60 = 75.38 s, shown as 75.4; 5125 scaled by one digit is 512.5.
  seal.State.Tick = 4523;
  seal.State.Robots = 14;
  seal.State.Hp = Engine::Decimal::FromScaled(5125, 1);
  seal.State.Kills = 37;
  seal.State.End = MiniEnd::Defeated;
  MiniRun shield = Receipt(MiniKind::ShieldRicochet);
  shield.State.Tick = 3627;  // 60.45 s: half away from zero
  // Quarter points: 10001 / 4 = 2500.25, shown as 2500.3, so the half is rounded away from zero
  // here too.
  shield.State.ScoreQuarters = 10001;
  shield.State.End = MiniEnd::Exit;
  const MiniAccount sealAccount = WithBest(seal);
  const MiniAccount shieldAccount = WithBest(shield);
  {
    // The boolean picks the language of the words, and the culture in scope the decimal sign, so
    // the two are set as a pair.
    Engine::ScopedCulture culture(Engine::Culture::EnUS);
    EXPECT_EQ(MiniBestPresentation207::Summary(&sealAccount, MiniKind::SealProtocol, kNow, true),
              "Recorded weekly personal best\nTime: 75.4s · Robots: 14\nHP: 512.5 · Eliminated: 37");
    EXPECT_EQ(MiniBestPresentation207::Summary(&shieldAccount, MiniKind::ShieldRicochet, kNow, true),
              "Recorded weekly personal best\nTime: 60.5s · Score: 2500.3");
  }
  {
    Engine::ScopedCulture culture(Engine::Culture::TrTR);
    EXPECT_EQ(MiniBestPresentation207::Summary(&sealAccount, MiniKind::SealProtocol, kNow, false),
              "Kayıtlı haftalık kişisel en iyi\nSüre: 75,4s · Robot: 14\nHP: 512,5 · Etkisiz: 37");
    EXPECT_EQ(MiniBestPresentation207::Summary(&shieldAccount, MiniKind::ShieldRicochet, kNow, false),
              "Kayıtlı haftalık kişisel en iyi\nSüre: 60,5s · Skor: 2500,3");
  }
}

TEST(MiniBestPresentationTest, AnythingButThisWeeksFinishedBestIsUnavailable) {
  MiniRun best = Receipt(MiniKind::SealProtocol);
  best.State.End = MiniEnd::Exit;
  struct Case {
    const char* what;
    void (*change)(MiniAccount&);
    std::int64_t now;
  };
  // Moving now by 604800 s, seven days, leaves the account a week behind; changing only the run's
  // Week shows that the run is checked apart from its account.
  const Case cases[] = {
      {"last week's account", [](MiniAccount&) {}, kNow + 604800},
      {"still active", [](MiniAccount& a) { a.Best.at("SealProtocol").State.End = MiniEnd::None; }, kNow},
      {"run of last week", [](MiniAccount& a) { a.Best.at("SealProtocol").Week -= 1; }, kNow},
      {"run of the other game", [](MiniAccount& a) { a.Best.at("SealProtocol").Kind = MiniKind::ShieldRicochet; },
       kNow},
      {"no best", [](MiniAccount& a) { a.Best.clear(); }, kNow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MiniAccount a = WithBest(best);
    c.change(a);
    EXPECT_EQ(MiniBestPresentation207::Summary(&a, MiniKind::SealProtocol, c.now, true),
              "Weekly personal best is unavailable.");
    EXPECT_EQ(MiniBestPresentation207::Summary(&a, MiniKind::SealProtocol, c.now, false),
              "Haftalık kişisel en iyi koşu bilgisi yok.");
  }
  EXPECT_EQ(MiniBestPresentation207::Summary(nullptr, MiniKind::SealProtocol, kNow, true),
            "Weekly personal best is unavailable.");
  // The unchanged account gives another text, so the refusals above come from the changes and not
  // from a faulty starting record.
  const MiniAccount fine = WithBest(best);
  EXPECT_NE(MiniBestPresentation207::Summary(&fine, MiniKind::SealProtocol, kNow, true),
            "Weekly personal best is unavailable.");
}

}  // namespace
}  // namespace QuarnHalvane::Live
