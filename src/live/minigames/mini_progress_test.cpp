/*
 * Checks the rules of a mini-game account: when a run may start and what it costs, how input
 * batches are taken, how runs end, which one is kept as best, and how an account is read back from
 * JSON. A typical test makes an account with Fresh, opens a run with StartRun or Batching, calls
 * MiniProgress and compares fields. Where a refusal must leave no trace, the account is written to
 * JSON before and after and the two texts are compared.
 */
#include "live/minigames/mini_progress.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "live/minigames/mini_calendar.h"
#include "live/minigames/mini_input_error.h"
#include "live/minigames/mini_progress_json.h"
#include "live/minigames/mini_rule_error.h"
#include "live/minigames/mini_simulation.h"

namespace QuarnHalvane::Live {
namespace {

// Monday 2 March 2026, 12:00 UTC (its Sunday begins 475200 s later), and its week.
constexpr std::int64_t kMonday = 1772452800;
const std::int64_t kWeek = MiniCalendar::Week(kMonday);

// An account that has been through Refresh once with no reserve, so its week and ticket clock are
// set. It still has 0 natural tickets, which the cost tests rely on.
MiniAccount Fresh(std::int64_t now = kMonday) {
  MiniAccount a;
  MiniProgress::Refresh(a, now, 0);
  return a;
}

// The bank passed in is empty and no extra entry is allowed, so from the sixth run of a week a
// natural ticket must already be on the account. The returned reference points into the account's
// own runs, so the account has to outlive it.
MiniRun& StartRun(MiniAccount& a, const std::string& id, MiniKind kind = MiniKind::ShieldRicochet,
                  std::int64_t now = kMonday) {
  std::int64_t banked = 0;
  return MiniProgress::Start(a, id, kind, now, 4291, 1, 0, false, banked);
}

// An empty result means the call went through. An exception of another type is not caught here and
// fails the test.
std::string RuleError(const std::function<void()>& call) {
  try {
    call();
  } catch (const MiniRuleError& error) {
    return error.what();
  } catch (const MiniInputError& error) {
    return error.what();
  }
  return "";
}

std::vector<MiniInput> Batch(std::size_t count, std::int32_t x = 5000) {
  return std::vector<MiniInput>(count, {x, false});
}

// Second 0 was a Thursday, so week 0 is short: its Sunday runs from 3 × 86400 = 259200 to 345599,
// and week 1 begins at 345600. The cases sit on both sides of each edge, where an error of one
// second would show.
TEST(MiniCalendarTest, WeeksStartOnMondayAndSundayIsClosed) {
  struct Case {
    std::int64_t t;
    std::int64_t week;
    bool open;
  };
  const Case cases[] = {
      {0, 0, true},
      {259199, 0, true},
      {259200, 0, false},
      {345599, 0, false},
      {345600, 1, true},
      {kMonday, 2931, true},
      {kMonday + 475199, 2931, true},
      {kMonday + 475200, 2931, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(MiniCalendar::Week(c.t), c.week);
    EXPECT_EQ(MiniCalendar::Open(c.t), c.open);
  }
  EXPECT_EQ(MiniCalendar::Sunday(0), 259200);
  EXPECT_EQ(MiniCalendar::Sunday(1), 864000);
}

// Most cases break several rules at once, and the expected message tells which is checked first.
// The empty id, for example, is sent on a Sunday while another run is open, and the answer is
// still about the id.
TEST(MiniProgressTest, StartRefusesInItsOrderAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(MiniAccount&)> setup;
    std::string id;
    MiniKind kind;
    std::int64_t now;
    const char* message;
  };
  const std::string longId(65, 'a');
  const auto activeSeal = [](MiniAccount& a) { StartRun(a, "open", MiniKind::SealProtocol); };
  const Case cases[] = {
      {"empty id", activeSeal, "", MiniKind::ShieldRicochet, kMonday + 475200, "Koşu kimliği gerekli."},
      {"blank id", activeSeal, "  \t", MiniKind::ShieldRicochet, kMonday, "Koşu kimliği gerekli."},
      {"long id", activeSeal, longId, MiniKind::ShieldRicochet, kMonday, "Koşu kimliği gerekli."},
      {"id of the other game", activeSeal, "open", MiniKind::ShieldRicochet, kMonday, "Koşu kimliği başka oyuna ait."},
      {"pruned id",
       [](MiniAccount& a) {
         a.AddStarted("gone");
         a.Used["ShieldRicochet"] = 50;
       },
       "gone", MiniKind::ShieldRicochet, kMonday + 475200, "Bu koşu arşivlendi; yeniden başlatılamaz."},
      {"no such game", activeSeal, "new", static_cast<MiniKind>(7), kMonday + 475200, "Oyun bulunamadı."},
      {"Sunday", activeSeal, "new", MiniKind::ShieldRicochet, kMonday + 475200,
       "Pazar sonuç günü. Oyunlar pazartesi 00:00 UTC'de açılır."},
      {"another run active, other game", activeSeal, "new", MiniKind::ShieldRicochet, kMonday,
       "Önce açık koşuyu bitir."},
      {"fifty this week", [](MiniAccount& a) { a.Used["ShieldRicochet"] = 50; }, "new", MiniKind::ShieldRicochet,
       kMonday, "Bu oyunun haftalık 50 koşusu tamamlandı."},
      {"no ticket", [](MiniAccount& a) { a.Used["ShieldRicochet"] = 5; }, "new", MiniKind::ShieldRicochet, kMonday,
       "PlayTicket gerekli. Bir doğal bilet her saatte yenilenir."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MiniAccount a = Fresh();
    c.setup(a);
    const std::string before = MiniProgressJson::Write(a);
    std::int64_t banked = 0;
    EXPECT_EQ(RuleError([&] { MiniProgress::Start(a, c.id, c.kind, c.now, 1, 1, 0, false, banked); }), c.message);
    // Covers everything the JSON holds, so a charge or a started id left behind by a refused
    // request would show up here.
    EXPECT_EQ(MiniProgressJson::Write(a), before);
  }
}

// The first five runs of a game in a week are free. From the sixth, Start takes the first payment
// it finds: an unused extra entry changes only ExtraEntryDay, otherwise a natural ticket goes from
// 1 to 0, and with none left the bank goes from 2 to 1.
TEST(MiniProgressTest, TheSixthRunCostsTheExtraEntryThenANaturalThenABankedTicket) {
  struct Case {
    bool extraAllowed;
    bool extraUsedToday;
    std::int32_t natural;
    std::int64_t banked;
    std::int64_t extraDay;
    std::int32_t naturalAfter;
    std::int64_t bankedAfter;
  };
  // ExtraEntryDay is kept in days since 1970; the -1 in the table is an account that has not used
  // it.
  const std::int64_t today = kMonday / 86400;
  const Case cases[] = {
      {true, false, 1, 1, today, 1, 1},
      {true, true, 1, 1, today, 0, 1},
      {false, false, 1, 1, -1, 0, 1},
      {false, false, 0, 2, -1, 0, 1},
  };
  for (const Case& c : cases) {
    MiniAccount a = Fresh();
    for (int i = 0; i < 5; ++i) {
      MiniRun& run = StartRun(a, "free" + std::to_string(i));
      // An open run would make the next Start refuse, so each one is ended first.
      MiniProgress::Stop(a, run, MiniEnd::Exit);
    }
    EXPECT_EQ(a.NaturalTickets, 0);  // runs 1 to 5 cost nothing
    a.NaturalTickets = c.natural;
    if (c.extraUsedToday) a.ExtraEntryDay = today;
    std::int64_t banked = c.banked;
    const MiniRun& sixth =
        MiniProgress::Start(a, "sixth", MiniKind::ShieldRicochet, kMonday, 9, 1, 0, c.extraAllowed, banked);
    EXPECT_EQ(sixth.Ordinal, 6);
    EXPECT_EQ(a.ExtraEntryDay, c.extraUsedToday ? today : c.extraDay);
    EXPECT_EQ(a.NaturalTickets, c.naturalAfter);
    EXPECT_EQ(banked, c.bankedAfter);
  }
}

// Asking again with the id of an existing run of the same game returns that stored run and ignores
// the new seed, tier and level. Used is 5 so that the first call costs a ticket, 2 to 1, and a
// second charge would be visible.
TEST(MiniProgressTest, ARepeatedStartAnswersTheSameRunWithoutCharging) {
  MiniAccount a = Fresh();
  a.Used["ShieldRicochet"] = 5;
  a.NaturalTickets = 2;
  std::int64_t banked = 0;
  MiniRun& first = MiniProgress::Start(a, "run", MiniKind::ShieldRicochet, kMonday, 3, 4, 0, false, banked);
  EXPECT_EQ(a.NaturalTickets, 1);
  EXPECT_EQ(first.State.Tier, 4);
  EXPECT_EQ(first.Week, kWeek);
  EXPECT_EQ(first.StartedAt, kMonday);
  EXPECT_EQ(first.LastContact, kMonday);
  EXPECT_EQ(a.ActiveId, "run");
  EXPECT_TRUE(a.HasStarted("run"));
  const std::string before = MiniProgressJson::Write(a);
  MiniRun& again = MiniProgress::Start(a, "run", MiniKind::ShieldRicochet, kMonday + 60, 99, 9, 10, true, banked);
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(MiniProgressJson::Write(a), before);
}

// Repeats the draw by hand: the run pays double when the first random number modulo 100 is below
// twice the level, with the level counted up to 10. Level 0 never doubles, level 3 gives 6 in 100,
// and levels 10 and 12 both give 20.
TEST(MiniProgressTest, TheStartDrawsTheDoubleTokenChanceFromTheNewState) {
  for (std::int32_t seed = 2; seed < 200; ++seed) {
    for (const std::int32_t level : {0, 3, 10, 12}) {
      MiniAccount a = Fresh();
      std::int64_t banked = 0;
      const MiniRun& run = MiniProgress::Start(a, "r", MiniKind::SealProtocol, kMonday, seed, 1, level, false, banked);
      MiniState fresh = MiniSimulation::Create(MiniKind::SealProtocol, seed, 1);
      const std::uint32_t r = MiniSimulation::Random(fresh);
      ASSERT_EQ(run.RewardMultiplier, r % 100 < 2u * static_cast<std::uint32_t>(std::min(level, 10)) ? 2 : 1);
      // The draw comes from the run's own generator, so the stored state is one step on. A replay
      // that left this step out would get different random numbers from then on.
      ASSERT_EQ(run.State.Random, fresh.Random);
    }
  }
}

// The award is paid when the tenth run starts, before any play, and is noted on that run.
TEST(MiniProgressTest, LifetimeMilestonesAwardTokensOnce) {
  MiniAccount a = Fresh();
  a.Lifetime["SealProtocol"] = 9;
  MiniRun& tenth = StartRun(a, "tenth", MiniKind::SealProtocol);
  EXPECT_EQ(tenth.LifetimeAward, 5);
  EXPECT_EQ(a.Tokens, 5);
  MiniProgress::Stop(a, tenth, MiniEnd::Exit);
  EXPECT_EQ(StartRun(a, "eleventh", MiniKind::SealProtocol).LifetimeAward, 0);
  EXPECT_EQ(a.Tokens, 5);
  EXPECT_EQ(a.Lifetime["SealProtocol"], 11);
}

// Only a run that is both ended and two weeks old is dropped. Being one week old, or still active,
// is enough to keep the other two.
TEST(MiniProgressTest, AStartPrunesFinishedRunsOlderThanLastWeek) {
  MiniAccount a = Fresh();
  MiniRun old;
  old.Id = "old";
  old.Week = kWeek - 2;
  old.State.End = MiniEnd::Exit;
  MiniRun lastWeek = old;
  lastWeek.Id = "last";
  lastWeek.Week = kWeek - 1;
  MiniRun stillActive = old;
  stillActive.Id = "stale";
  stillActive.State.End = MiniEnd::None;
  a.Runs = {{"old", old}, {"last", lastWeek}, {"stale", stillActive}};
  a.StartedIds = {"last", "old", "stale"};
  StartRun(a, "new");
  EXPECT_EQ(a.Runs.count("old"), 0u);
  EXPECT_EQ(a.Runs.count("last"), 1u);
  EXPECT_EQ(a.Runs.count("stale"), 1u);
  // The id outlives the run, which is how a later Start with it can be refused as archived.
  EXPECT_TRUE(a.HasStarted("old"));
}

// TicketAt moves on by whole hours, so the rest counts toward the next ticket: 8199 - 1000 = 7199
// s gives one ticket and 1000 + 3600 = 4600. At the cap the clock is set to now and the rest is
// lost. The cap is 5 without a reserve, and even a reserve of 99 stops at 15 after 20 hours.
TEST(MiniProgressTest, NaturalTicketsCountFullHoursUpToTheCap) {
  struct Case {
    std::int64_t ticketAt;
    std::int32_t tickets;
    std::int32_t reserve;
    std::int64_t now;
    std::int32_t ticketsAfter;
    std::int64_t ticketAtAfter;
  };
  const Case cases[] = {
      {1000, 0, 0, 8199, 1, 4600},  // two full hours? 7199 s is one full hour
      {1000, 4, 0, 8199, 5, 8199},  // at the cap the clock restarts
      {1000, 5, 0, 8199, 5, 8199},
      {1000, 5, 3, 8199, 6, 4600},  // a reserve raises the cap
      {1000, 0, 99, 1000 + 3600 * 20, 15, 1000 + 3600 * 20},
      {0, 0, 0, 5000, 0, 5000},     // not started: counts from now
      {9000, 2, 0, 8199, 2, 9000},  // a clock behind adds nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticketAt);
    MiniAccount a;
    // Keeps Refresh from crossing a week boundary, so only the ticket clock is tested.
    a.Week = MiniCalendar::Week(c.now);
    a.TicketAt = c.ticketAt;
    a.NaturalTickets = c.tickets;
    MiniProgress::Refresh(a, c.now, c.reserve);
    EXPECT_EQ(a.NaturalTickets, c.ticketsAfter);
    EXPECT_EQ(a.TicketAt, c.ticketAtAfter);
  }
}

// A run is still open after 3 s without contact; at 4 s it is closed as lost, and it still enters
// the best list.
TEST(MiniProgressTest, RefreshClosesSilentAndClosedWeekRunsAndResetsTheWeek) {
  MiniAccount a = Fresh();
  StartRun(a, "quiet");
  MiniProgress::Refresh(a, kMonday + 3, 0);
  EXPECT_EQ(a.ActiveId, "quiet");
  MiniProgress::Refresh(a, kMonday + 4, 0);
  EXPECT_FALSE(a.ActiveId);
  EXPECT_EQ(a.Runs.at("quiet").State.End, MiniEnd::ConnectionLost);
  EXPECT_EQ(a.Best.count("ShieldRicochet"), 1u);

  MiniAccount sunday = Fresh();
  MiniRun& run = StartRun(sunday, "late", MiniKind::SealProtocol, kMonday + 475190);
  // Contact at the very second Sunday begins, so silence cannot be what ends this run.
  run.LastContact = kMonday + 475200;
  MiniProgress::Refresh(sunday, kMonday + 475200, 0);
  EXPECT_EQ(sunday.Runs.at("late").State.End, MiniEnd::WeekClosed);

  // Seven days after kMonday. Used and Best belong to the week and are emptied, while the lifetime
  // count stays.
  MiniProgress::Refresh(sunday, kMonday + 604800, 0);
  EXPECT_EQ(sunday.Week, kWeek + 1);
  EXPECT_TRUE(sunday.Used.empty());
  EXPECT_TRUE(sunday.Best.empty());
  EXPECT_EQ(sunday.Lifetime.at("SealProtocol"), 1);
}

// A run started at kMonday with `accepted` inputs taken.
struct Batching {
  MiniAccount a = Fresh();
  MiniRun* run = nullptr;
  explicit Batching(std::int32_t accepted) {
    // Points into this object's own account, so a copy of the struct would still point at the run
    // of the original.
    run = &StartRun(a, "batch");
    run->AcceptedInputs = accepted;
  }
};

// An input is three ticks of 1/60 s, so 20 are due each second. After 10 s that makes 200, and a
// lead of 20 is allowed: a batch ending at 220 passes and one ending at 221 does not. A batch must
// also begin exactly at the accepted count.
TEST(MiniProgressTest, ABatchIsRefusedOutOfOrderTooLargeOrAheadOfTheClock) {
  struct Case {
    const char* what;
    std::int32_t accepted;
    std::int32_t from;
    std::optional<std::size_t> count;
    std::int64_t elapsed;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {"41 inputs", 0, 0, 41, 2, "Koşu paketi sınırı aşıldı."},
      {"40 inputs", 0, 0, 40, 2, ""},
      {"no inputs", 0, 0, std::nullopt, 2, "Koşu paketi sınırı aşıldı."},
      {"from 40 after 20", 20, 40, 20, 2, "Koşu giriş sırası eşleşmedi."},
      {"ends at 220 after 10 s", 180, 180, 40, 10, ""},
      {"ends at 221 after 10 s", 181, 181, 40, 10, "Koşu zamanı doğrulanamadı."},
      {"a clock before the start", 0, 0, 1, -2, "Koşu zamanı doğrulanamadı."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Batching b(c.accepted);
    const std::string before = MiniProgressJson::Write(b.a);
    std::optional<std::vector<MiniInput>> inputs;
    if (c.count) inputs = Batch(*c.count);
    const std::string error =
        RuleError([&] { MiniProgress::Advance(b.a, *b.run, inputs, c.from, kMonday + c.elapsed); });
    EXPECT_EQ(error, c.message);
    if (*c.message != '\0') {
      EXPECT_EQ(MiniProgressJson::Write(b.a), before);
    } else {
      EXPECT_EQ(b.run->AcceptedInputs, c.from + static_cast<std::int32_t>(*c.count));
      EXPECT_EQ(b.run->LastContact, kMonday + c.elapsed);
    }
  }
}

// The lower limit of the same clock: after 10 s 200 inputs are due, so ending at 139 is 61 behind
// and loses the run, while 140 is 60 behind and is played.
TEST(MiniProgressTest, ABatchTooFarBehindClosesTheRunAsLost) {
  for (const auto& [accepted, lost] : {std::pair{99, true}, std::pair{100, false}}) {
    SCOPED_TRACE(accepted);
    Batching b(accepted);
    MiniProgress::Advance(b.a, *b.run, Batch(40), accepted, kMonday + 10);  // ends at 139 or 140
    EXPECT_EQ(b.run->State.End, lost ? MiniEnd::ConnectionLost : MiniEnd::None);
    // A lost batch is not replayed, so count and tick stay put. The other one adds 40 inputs, or
    // 40 × 3 = 120 ticks.
    EXPECT_EQ(b.run->AcceptedInputs, lost ? accepted : accepted + 40);
    EXPECT_EQ(b.run->State.Tick, lost ? 0 : 120);
    EXPECT_EQ(b.a.ActiveId.has_value(), !lost);
  }
}

// The first two inputs are valid. If checking went along with replaying, they would already have
// been played when the third is refused.
TEST(MiniProgressTest, ABadInputRefusesTheWholeBatchBeforeAnythingIsReplayed) {
  Batching b(0);
  std::vector<MiniInput> inputs = Batch(5);
  inputs[2].X = 10001;
  const std::string before = MiniProgressJson::Write(b.a);
  EXPECT_EQ(RuleError([&] { MiniProgress::Advance(b.a, *b.run, inputs, 0, kMonday + 60); }), "Geçersiz hareket.");
  EXPECT_EQ(MiniProgressJson::Write(b.a), before);
  // Even a batch that would be lost for lateness is refused first.
  EXPECT_EQ(RuleError([&] { MiniProgress::Advance(b.a, *b.run, inputs, 0, kMonday + 600); }), "Geçersiz hareket.");
  EXPECT_EQ(MiniProgressJson::Write(b.a), before);
}

// The run stands one tick before its first paid token. Tick 2700 pays 1, the multiplier makes it
// 2, and the shot takes the last health on that same tick, so the tokens are credited in spite of
// the defeat.
TEST(MiniProgressTest, ADefeatingBatchCreditsTheTokensAndClosesTheRun) {
  Batching b(0);
  MiniState& s = b.run->State;
  b.run->RewardMultiplier = 2;
  b.run->AcceptedInputs = 900;
  s.Tick = 2699;
  s.Hp = Engine::Decimal(1);
  // Puts new spawns and patterns out of reach, so that the one shot below decides the outcome.
  s.NextSpawn = 1000000000;
  s.NextPattern = 1000000000;
  MiniBody& shot = MiniSimulation::Add(s, MiniBodyKind::Shot, Engine::Decimal(86), Engine::Decimal(17));
  shot.Vy = Engine::Decimal(-60);
  MiniProgress::Advance(b.a, *b.run, Batch(3, 0), 900, kMonday + 46);
  EXPECT_EQ(s.End, MiniEnd::Defeated);
  EXPECT_EQ(s.Tick, 2700);
  EXPECT_EQ(b.run->AcceptedInputs, 903);  // inputs after the end count and play nothing
  EXPECT_EQ(b.run->Earned, 2);
  EXPECT_EQ(b.a.Tokens, 2);
  EXPECT_FALSE(b.a.ActiveId);
  EXPECT_EQ(b.a.Best.at("ShieldRicochet").Id, "batch");
  const std::string after = MiniProgressJson::Write(b.a);
  // Starting at 0 instead of 903 would be refused as out of order on an open run. On an ended one
  // Advance neither throws nor changes anything.
  MiniProgress::Advance(b.a, *b.run, Batch(40), 0, kMonday + 47);
  EXPECT_EQ(MiniProgressJson::Write(b.a), after);
}

// In the rows decided by a metric the better run has the higher ordinal, 9 against 1, so a
// comparison that looked at ordinals too early would fail. The third check keeps Better strict: a
// run does not beat itself.
TEST(MiniProgressTest, TheBestRunIsDecidedMetricByMetricAndAFullTieKeepsTheEarlier) {
  const auto run = [](MiniKind kind, std::int32_t ordinal, const std::function<void(MiniState&)>& change) {
    MiniRun r;
    r.Kind = kind;
    r.Ordinal = ordinal;
    r.State = MiniSimulation::Create(kind, 1, 1);
    change(r.State);
    return r;
  };
  const auto same = [](MiniState&) {};
  using K = MiniKind;
  struct Case {
    const char* what;
    MiniRun better, worse;
  };
  const Case cases[] = {
      {"seal ticks", run(K::SealProtocol, 9, [](MiniState& s) { s.Tick = 2; }), run(K::SealProtocol, 1, same)},
      {"seal robots", run(K::SealProtocol, 9, [](MiniState& s) { s.Robots = 3; }),
       run(K::SealProtocol, 1, [](MiniState& s) { s.Kills = 99; })},
      {"seal health", run(K::SealProtocol, 9, [](MiniState& s) { s.Hp = Engine::Decimal(1001); }),
       run(K::SealProtocol, 1, same)},
      {"seal tie", run(K::SealProtocol, 1, same), run(K::SealProtocol, 2, same)},
      {"shield score first", run(K::ShieldRicochet, 9, [](MiniState& s) { s.ScoreQuarters = 1; }),
       run(K::ShieldRicochet, 1, [](MiniState& s) { s.Tick = 9999; })},
      {"shield perfects before ticks", run(K::ShieldRicochet, 9, [](MiniState& s) { s.Perfects = 1; }),
       run(K::ShieldRicochet, 1, [](MiniState& s) { s.Tick = 9999; })},
      {"shield combo before health", run(K::ShieldRicochet, 9, [](MiniState& s) { s.LongestCombo = 1; }),
       run(K::ShieldRicochet, 1, [](MiniState& s) { s.Hp = Engine::Decimal(101); })},
      {"shield tie", run(K::ShieldRicochet, 3, same), run(K::ShieldRicochet, 4, same)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(MiniProgress::Better(c.better, c.worse));
    EXPECT_FALSE(MiniProgress::Better(c.worse, c.better));
    EXPECT_FALSE(MiniProgress::Better(c.better, c.better));
  }
  // Two equal Seal Protocol runs closed one after the other: the first stays best.
  MiniAccount a = Fresh();
  MiniRun& first = StartRun(a, "first", K::SealProtocol);
  // None marks a run that is still active, so stopping with it is recorded as Exit.
  MiniProgress::Stop(a, first, MiniEnd::None);
  EXPECT_EQ(first.State.End, MiniEnd::Exit);
  MiniRun& second = StartRun(a, "second", K::SealProtocol);
  MiniProgress::Stop(a, second, MiniEnd::Exit);
  EXPECT_EQ(a.Best.at("SealProtocol").Id, "first");
}

TEST(MiniProgressJsonTest, AnAccountFromAServerIsCheckedBeforeUse) {
  MiniAccount a = Fresh();
  StartRun(a, "run");
  const std::string good = MiniProgressJson::Write(a);
  ASSERT_TRUE(MiniProgressJson::ReadAccount(good).ok) << MiniProgressJson::ReadAccount(good).error;
  EXPECT_EQ(MiniProgressJson::Write(MiniProgressJson::ReadAccount(good).Account), good);

  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  struct Case {
    const char* from;
    const char* to;
    const char* error;
  };
  // The quote in front of Id keeps that pattern from matching ActiveId, which holds the same
  // value.
  const Case cases[] = {
      {"\"Ordinal\":1", "\"Ordinal\":51", "Ordinal 51 is outside 1..50"},
      {"\"RewardMultiplier\":1", "\"RewardMultiplier\":3", "RewardMultiplier 3 is not 1 or 2"},
      {"\"Tokens\":0", "\"Tokens\":-1", "Tokens -1 is negative"},
      {"\"ActiveId\":\"run\"", "\"ActiveId\":\"nowhere\"", "ActiveId names no run"},
      {"\"Id\":\"run\"", "\"Id\":\"\"", "Runs[run].Id has 0 characters, not 1 to 64"},
      {"\"Tier\":1", "\"Tier\":0", "Runs[run].State.Tier 0 is outside 1..10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const MiniAccountReadResult read = MiniProgressJson::ReadAccount(replaced(c.from, c.to));
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
  }
  // Created before the read so that it catches the message. An unknown game is dropped and logged
  // instead of failing the read, and the known count beside it is kept.
  Engine::LogCapture log;
  const MiniAccountReadResult unknown = MiniProgressJson::ReadAccount(replaced("\"Used\":{", "\"Used\":{\"Chess\":3,"));
  ASSERT_TRUE(unknown.ok) << unknown.error;
  EXPECT_EQ(unknown.Account.Used.count("Chess"), 0u);
  EXPECT_EQ(unknown.Account.Used.at("ShieldRicochet"), 1);
  EXPECT_TRUE(log.Contains("Chess"));
}

}  // namespace
}  // namespace QuarnHalvane::Live
