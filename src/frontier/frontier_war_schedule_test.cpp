/*
 * Pins the weekly war timetable to exact seconds: which slot a moment belongs to, when
 * registration is open, how rounds are stored and who may enter. A site's kind and a moment give a
 * slot start, and the site with that start gives the key under which its round is kept. Register
 * writes an alliance's roster into the round, and Entry later reads it back, so the registration
 * tests come before the entry test. Several limits are tried on both sides, one second apart,
 * which shows whether the bound itself counts. Each test that needs a state builds its own.
 */
#include "frontier/frontier_war_schedule.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Frontier {
namespace {

using Core::FrontierStrategicState;
using Ids = std::vector<std::string>;

constexpr int64_t Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Min = std::numeric_limits<int64_t>::min();
constexpr int64_t H = 3'600;
constexpr int64_t D = 86'400;
// Monday 21 December 2026, 00:00 UTC, and that week's slots.
constexpr int64_t Monday = 1'797'811'200;
// Slots open at 18:00 UTC: signals on Wednesday, castles on Friday, the centre on Saturday.
// Friday18, for example, is Monday + 345'600 + 64'800 = 1'798'221'600, the number that appears in
// the round keys below.
constexpr int64_t Wednesday18 = Monday + 2 * D + 18 * H;
constexpr int64_t Friday18 = Monday + 4 * D + 18 * H;
constexpr int64_t Saturday18 = Monday + 5 * D + 18 * H;
constexpr int64_t Week = 7 * D;

const std::string Castle = "castle-0-0";
const std::string Signal = "web-0-11-0";  // ring 2
const std::string Centre = "centre";

const FrontierLayout& Layout() { return FrontierLayout::Shared(); }

// Writes the whole state as JSON, so that comparing the text before and after a refused call
// catches a change in any serialised field, not just in the rounds.
std::string Text(const FrontierStrategicState& state) {
  return Engine::Json::ToJsonText(state, Engine::Json::Profile::Server);
}

// A slot belongs to the answer until its window ends, and the end second already counts as the
// next slot. A castle window lasts four hours, so Friday 21:59:59 still gives this Friday and
// 22:00:00 gives the Friday after; the centre turns over after two hours.
TEST(FrontierWarScheduleTest, StartFindsTheRunningOrNextSlot) {
  struct Case {
    const char* name;
    const char* kind;
    int64_t now;
    int64_t start;
  } cases[] = {
      {"castle, the Monday before", "castle", Monday, Friday18},
      {"castle, Friday 21:59:59", "castle", Friday18 + 4 * H - 1, Friday18},
      {"castle, Friday 22:00:00", "castle", Friday18 + 4 * H, Friday18 + Week},
      {"castle, Sunday 23:59:59", "castle", Monday + Week - 1, Friday18 + Week},
      {"centre, Saturday 19:59:59", "centre", Saturday18 + 2 * H - 1, Saturday18},
      {"centre, Saturday 20:00:00", "centre", Saturday18 + 2 * H, Saturday18 + Week},
      {"signal, Wednesday 18:00:00", "signal", Wednesday18, Wednesday18},
      {"signal, Wednesday 22:00:00", "signal", Wednesday18 + 4 * H, Wednesday18 + Week},
      // Before 1970 the day is floored and the weekday kept in 0..6: a truncating division puts
      // these on the wrong day, some of them in the wrong week.
      {"signal, Wednesday 31 December 1969 23:59:59", "signal", -1, 583'200},
      {"castle, the same second", "castle", -1, 151'200},
      {"castle, Friday 26 December 1969 21:00", "castle", -442'800, -453'600},
      {"centre, Saturday 27 December 1969 19:00", "centre", -363'600, -367'200},
      {"castle, Sunday 28 December 1969 12:00", "castle", -302'400, 151'200},
      {"castle, Monday 1 January 1900", "castle", -2'208'988'800, -2'208'578'400},
      // Slots beyond the 64-bit range stop at its ends.
      {"castle, the last second", "castle", Max, Max},
      {"signal, the last second", "signal", Max, Max},
      {"centre, the first second", "centre", Min, Min},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FrontierWarSchedule::Start(c.kind, c.now), c.start);
  }
}

TEST(FrontierWarScheduleTest, OnlyStrongholdsHaveSlots) {
  for (const char* kind : {"castle", "signal", "centre"}) EXPECT_TRUE(FrontierWarSchedule::IsStronghold(kind));
  // The match is exact: an empty kind and a capitalised "Castle" are refused along with the kinds
  // that have no war.
  for (const char* kind : {"gun", "node", "hq-site", "settlement", "", "Castle"}) {
    SCOPED_TRACE(kind);
    EXPECT_FALSE(FrontierWarSchedule::IsStronghold(kind));
    try {
      FrontierWarSchedule::Start(kind, Monday);
      // Reached only when Start returns normally; without it a missing exception would let the
      // loop pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const Engine::ArgumentError& error) {
      EXPECT_STREQ(error.what(), "Stratejik savaş hedefi gerekli.");
    }
  }
  // Both ids must be refused before a round is inserted, which the empty map afterwards confirms.
  FrontierStrategicState state;
  EXPECT_THROW(FrontierWarSchedule::Round(Layout(), state, "gun-0", Monday), Engine::ArgumentError);
  EXPECT_THROW(FrontierWarSchedule::Round(Layout(), state, "castle-9-9", Monday), Engine::ArgumentError);
  EXPECT_TRUE(state.Rounds.empty());
}

// Times are clamped to the 64-bit range instead of wrapping. Max - 1 plus four hours would
// overflow, so the end is Max; Min + 1 less 72 or 24 hours would underflow, so both registration
// times are Min.
TEST(FrontierWarScheduleTest, WindowsAndShieldsStopAtTheRangesEnds) {
  const int64_t t = Friday18;
  EXPECT_EQ(FrontierWarSchedule::End("castle", t), t + 14'400);
  EXPECT_EQ(FrontierWarSchedule::End("signal", t), t + 14'400);
  EXPECT_EQ(FrontierWarSchedule::End("centre", t), t + 7'200);
  EXPECT_EQ(FrontierWarSchedule::End("castle", Max - 1), Max);
  EXPECT_EQ(FrontierWarSchedule::RegistrationOpens(t), t - 259'200);
  EXPECT_EQ(FrontierWarSchedule::RegistrationCloses(t), t - 86'400);
  EXPECT_EQ(FrontierWarSchedule::RegistrationOpens(Min + 1), Min);
  EXPECT_EQ(FrontierWarSchedule::RegistrationCloses(Min + 1), Min);
  // The key is the site id, a colon and the slot start in plain seconds, with a minus sign before
  // 1970. Saved rounds are found by this text, so its form must stay stable.
  EXPECT_EQ(FrontierWarSchedule::Key(Castle, t), "castle-0-0:1798221600");
  EXPECT_EQ(FrontierWarSchedule::Key("centre", -453'600), "centre:-453600");

  // A captured castle or signal is protected for 1'800 seconds, but never into the last 1'800
  // seconds of the war. With an end at t + 2'000 the second limit wins and gives t + 200; with an
  // end at t + 1'800 it gives t itself, which protects nothing, so the answer is 0. The centre
  // gets 0 in every case here.
  struct Case {
    const char* kind;
    int64_t captured;
    int64_t end;
    int64_t until;
  } cases[] = {
      {"castle", t, t + 10'000, t + 1'800}, {"castle", t, t + 2'000, t + 200},
      {"castle", t, t + 1'801, t + 1},      {"castle", t, t + 1'800, 0},
      {"signal", t, t + 10'000, t + 1'800}, {"signal", t + 9'000, t + 10'000, 0},
      {"centre", t, t + 10'000, 0},         {"castle", Max - 5'000, Max, Max - 3'200},
      {"castle", Min, Min + 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " captured " + std::to_string(c.captured) + " ending " + std::to_string(c.end));
    EXPECT_EQ(FrontierWarSchedule::CaptureProtection(c.kind, c.captured, c.end), c.until);
  }
}

TEST(FrontierWarScheduleTest, RoundIsMadeOncePerSlot) {
  FrontierStrategicState state;
  // Round returns a reference into the state, so the roster added through it below is stored
  // without a further call.
  Core::FrontierWarRound& round = FrontierWarSchedule::Round(Layout(), state, Castle, Monday);
  EXPECT_EQ(round.Site, Castle);
  EXPECT_EQ(round.StartsAt, Friday18);
  EXPECT_EQ(round.EndsAt, Friday18 + 4 * H);
  EXPECT_TRUE(round.Rosters.empty());
  round.Rosters.insert_or_assign("alpha", Ids{"p1"});
  // Later in the same slot it is the same round; after the slot, next week's.
  EXPECT_EQ(FrontierWarSchedule::Round(Layout(), state, Castle, Friday18 + 1).Rosters.size(), 1u);
  // The end second belongs to the following week, so this call adds a second round beside the
  // first and leaves the first in place.
  EXPECT_EQ(FrontierWarSchedule::Round(Layout(), state, Castle, Friday18 + 4 * H).StartsAt, Friday18 + Week);
  ASSERT_EQ(state.Rounds.size(), 2u);
  EXPECT_TRUE(state.Rounds.contains("castle-0-0:1798221600"));
  // The centre's round ends two hours after it starts, not four. It is made after the count above,
  // so it does not disturb that check.
  EXPECT_EQ(FrontierWarSchedule::Round(Layout(), state, Centre, Monday).EndsAt, Saturday18 + 2 * H);
}

// Each case starts from an empty state and tries one rule. The window is open from exactly 72
// hours before the start up to, but not including, 24 hours before it. The case with rank 4, a gun
// and no alliance shows that rank is judged first.
TEST(FrontierWarScheduleTest, RegisterChecksInOrder) {
  const char* window = "Kayıt savaştan 72 saat önce açılır, 24 saat önce kapanır.";
  const char* ringWait = "Sinyal için halka açılışından sonra en az 72 saat gerekir.";
  // Next week's slot is used so that 48 hours before it is a Monday evening past this week's
  // signal war, and Start therefore picks this slot.
  const int64_t signalStart = Wednesday18 + Week;  // registration for it is open all the week before
  struct Case {
    const char* name;
    std::string site;
    std::string alliance;
    int32_t rank;
    int64_t now;
    // Zero stands for a ring that has not opened: read as a plain time it would lie far more than
    // 72 hours back and pass. Max checks that adding the wait to a huge time does not wrap round
    // and let the signal through.
    int64_t ringOpenedAt;  // ring 2's
    const char* refusal;   // nullptr: registered
  } cases[] = {
      {"72 h before", Castle, "alpha", 5, Friday18 - 72 * H, 0, nullptr},
      {"a second before the window", Castle, "alpha", 5, Friday18 - 72 * H - 1, 0, window},
      {"a second before it closes", Castle, "alpha", 5, Friday18 - 24 * H - 1, 0, nullptr},
      {"24 h before", Castle, "alpha", 5, Friday18 - 24 * H, 0, window},
      {"during the war", Castle, "alpha", 5, Friday18 + 1, 0, window},
      {"rank 4", Castle, "alpha", 4, Friday18 - 48 * H, 0, "Savaş kaydını yalnız R5 yapabilir."},
      {"rank 4 before anything else", "gun-0", "", 4, 0, 0, "Savaş kaydını yalnız R5 yapabilir."},
      {"no alliance", Castle, " \t", 5, Friday18 - 48 * H, 0, "Birlik üyeliği gerekiyor."},
      {"a gun", "gun-0", "alpha", 5, Friday18 - 48 * H, 0, "Stratejik savaş hedefi gerekli."},
      {"a site the layout lacks", "castle-7-7", "alpha", 5, Friday18 - 48 * H, 0, "Stratejik savaş hedefi gerekli."},
      {"a signal, ring closed", Signal, "alpha", 5, signalStart - 48 * H, 0, ringWait},
      {"a signal, ring opened 71 h before", Signal, "alpha", 5, signalStart - 48 * H, signalStart - 71 * H, ringWait},
      {"a signal, ring opened 72 h before", Signal, "alpha", 5, signalStart - 48 * H, signalStart - 72 * H, nullptr},
      {"a signal, ring opened at the end of time", Signal, "alpha", 5, signalStart - 48 * H, Max, ringWait},
      {"the centre", Centre, "alpha", 5, Saturday18 - 30 * H, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontierStrategicState state;
    state.RingOpenedAt[2] = c.ringOpenedAt;
    // Taken after the ring time is set, so the comparison below sees only what Register itself
    // changed.
    const std::string before = Text(state);
    // The roster holds a blank and a repeated id on purpose; what is stored must be p1 and p2 in
    // their first order.
    const auto refusal =
        FrontierWarSchedule::Register(Layout(), state, c.site, c.alliance, c.rank, Ids{"p1", "", "p2", "p1"}, c.now);
    if (c.refusal != nullptr) {
      EXPECT_EQ(refusal, c.refusal);
      EXPECT_EQ(Text(state), before) << "a refusal stores no round";
      continue;
    }
    // ASSERT rather than EXPECT, since the lines below dereference the first round and would be
    // undefined on an empty map.
    ASSERT_EQ(refusal, std::nullopt);
    ASSERT_EQ(state.Rounds.size(), 1u);
    const Core::FrontierWarRound& round = state.Rounds.begin()->second;
    EXPECT_EQ(state.Rounds.begin()->first, FrontierWarSchedule::Key(c.site, round.StartsAt));
    // A successful registration is for a war still to come, never for one already running.
    EXPECT_GT(round.StartsAt, c.now);
    ASSERT_NE(round.Rosters.Find("alpha"), nullptr);
    EXPECT_EQ(*round.Rosters.Find("alpha"), (Ids{"p1", "p2"}));
  }
}

TEST(FrontierWarScheduleTest, TheFirstRosterStandsAndTheCentreTakesACommanderOnce) {
  // Thursday 18:00, inside the centre's registration window, which runs from Wednesday 18:00 to
  // Friday 18:00.
  const int64_t now = Saturday18 - 48 * H;
  FrontierStrategicState state;
  ASSERT_EQ(FrontierWarSchedule::Register(Layout(), state, Centre, "alpha", 5, Ids{"p1", "p2"}, now), std::nullopt);
  // Again, with another roster: done, and the first stands.
  EXPECT_EQ(FrontierWarSchedule::Register(Layout(), state, Centre, "alpha", 5, Ids{"p3"}, now + 1), std::nullopt);
  const std::string key = FrontierWarSchedule::Key(Centre, Saturday18);
  EXPECT_EQ(*state.Rounds.at(key).Rosters.Find("alpha"), (Ids{"p1", "p2"}));

  // In the centre war a commander fights for one alliance only.
  const std::string before = Text(state);
  // One shared commander, p2, refuses the whole roster: p9 is not stored either, as the unchanged
  // text shows. The same alliance succeeds below once p2 is left out.
  EXPECT_EQ(FrontierWarSchedule::Register(Layout(), state, Centre, "beta", 5, Ids{"p9", "p2"}, now),
            "Komutan aynı Merkez savaşında iki Birlik adına kaydolamaz.");
  EXPECT_EQ(Text(state), before);
  EXPECT_EQ(FrontierWarSchedule::Register(Layout(), state, Centre, "beta", 5, Ids{"p9", ""}, now), std::nullopt);
  EXPECT_EQ(*state.Rounds.at(key).Rosters.Find("beta"), (Ids{"p9"}));

  // Castles and signals have no such rule.
  ASSERT_EQ(FrontierWarSchedule::Register(Layout(), state, Castle, "alpha", 5, Ids{"p1"}, Friday18 - 48 * H),
            std::nullopt);
  // The same commander p1 is accepted for two alliances in one castle war, and again in one signal
  // war below.
  EXPECT_EQ(FrontierWarSchedule::Register(Layout(), state, Castle, "beta", 5, Ids{"p1"}, Friday18 - 48 * H),
            std::nullopt);
  // Opened more than a week before the war, so the 72-hour ring wait cannot be what decides these
  // signal registrations.
  state.RingOpenedAt[2] = Monday - Week;
  ASSERT_EQ(FrontierWarSchedule::Register(Layout(), state, Signal, "alpha", 5, Ids{"p1"}, Wednesday18 - 48 * H),
            std::nullopt);
  EXPECT_EQ(FrontierWarSchedule::Register(Layout(), state, Signal, "beta", 5, Ids{"p1"}, Wednesday18 - 48 * H),
            std::nullopt);
  // One round each for the centre, the castle and the signal: alliances share a round and add only
  // a roster to it.
  EXPECT_EQ(state.Rounds.size(), 3u);
}

// Entry is judged at the moment of entering, from the stored round, and the state passed is read
// only. A missing round is therefore reported like a missing name, as the centre case shows.
TEST(FrontierWarScheduleTest, EntryNeedsTheOpenWindowAndTheRoster) {
  FrontierStrategicState registered;
  // Exactly 72 hours, the least that registration for the Wednesday signal accepts.
  registered.RingOpenedAt[2] = Wednesday18 - 72 * H;
  ASSERT_EQ(FrontierWarSchedule::Register(Layout(), registered, Castle, "alpha", 5, Ids{"p1"}, Friday18 - 48 * H),
            std::nullopt);
  ASSERT_EQ(FrontierWarSchedule::Register(Layout(), registered, Signal, "alpha", 5, Ids{"p1"}, Wednesday18 - 48 * H),
            std::nullopt);
  // A copy, so that closing the castle's round here leaves the open one in `registered` for the
  // other cases.
  FrontierStrategicState closed = registered;
  closed.Rounds.at(FrontierWarSchedule::Key(Castle, Friday18)).Closed = true;
  // The ring opened later than the registration allows: a state the server may still hold.
  FrontierStrategicState lateRing = registered;
  // Entry measures the ring's 72 hours up to the moment of entry, not to the slot start. At 18:00
  // this ring has been open 71 hours and the signal is refused; an hour later the same roster may
  // enter.
  lateRing.RingOpenedAt[2] = Wednesday18 - 71 * H;

  const char* shut = "Savaş penceresi açık değil.";
  const char* notListed = "Komutan bu savaşın kayıtlı kadrosunda değil.";
  struct Case {
    const char* name;
    // Points at one of the three states above, which outlive the table.
    const FrontierStrategicState* state;
    std::string site;
    std::string alliance;
    std::string player;
    int64_t at;
    const char* refusal;  // nullptr: may enter
  } cases[] = {
      {"at the start", &registered, Castle, "alpha", "p1", Friday18, nullptr},
      {"the last second", &registered, Castle, "alpha", "p1", Friday18 + 4 * H - 1, nullptr},
      {"a second early", &registered, Castle, "alpha", "p1", Friday18 - 1, shut},
      {"at the end: next week's round, without a roster", &registered, Castle, "alpha", "p1", Friday18 + 4 * H, shut},
      {"a closed round", &closed, Castle, "alpha", "p1", Friday18 + H, shut},
      {"not on the roster", &registered, Castle, "alpha", "p2", Friday18 + H, notListed},
      {"another alliance's roster", &registered, Castle, "beta", "p1", Friday18 + H, notListed},
      {"no round stored", &registered, Centre, "alpha", "p1", Saturday18, notListed},
      {"no alliance", &registered, Castle, "", "p1", Friday18 + H, "Birlik üyeliği gerekiyor."},
      {"a gun", &registered, "gun-2", "alpha", "p1", Friday18 + H, "Stratejik savaş hedefi gerekli."},
      {"the signal", &registered, Signal, "alpha", "p1", Wednesday18, nullptr},
      {"the signal, ring open 71 h", &lateRing, Signal, "alpha", "p1", Wednesday18,
       "Bu Sinyal'in ilk savaşı henüz açılmadı."},
      {"the signal, ring open 72 h", &lateRing, Signal, "alpha", "p1", Wednesday18 + H, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FrontierWarSchedule::Entry(Layout(), *c.state, c.site, c.alliance, c.player, c.at),
              c.refusal == nullptr ? std::nullopt : std::optional<std::string>(c.refusal));
  }
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
