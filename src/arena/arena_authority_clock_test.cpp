/*
 * Drives the arena engine through scripted clocks and reward sinks and checks how days and weeks
 * turn, how a week is settled and how deliveries are offered. A typical case builds a saved state
 * in week W, hands it to an engine, moves the fake clock and runs one public operation, which
 * brings the state up to date. The result is then read through Capture, which leaves the clock
 * alone, so looking at the state cannot change it. Times are UTC seconds counted from one fixed
 * Wednesday, and no case waits on real time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/arena_authority.h"
#include "arena/arena_combat.h"
#include "arena/arena_rules.h"
#include "arena/arena_test_support.h"
#include "core/save/arena_state.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Arena {
namespace {

using Core::ArenaAccount;
using Core::ArenaDelivery;
using Core::ArenaMatch;
using Core::ArenaStanding;
using Core::ArenaState;

constexpr int64_t Day = 86'400;
// An arbitrary week index well away from zero, so that W - 1 and W + 4 are ordinary weeks too.
constexpr int64_t W = 2'900;
// Wednesday of week W, 10:00 UTC.
const int64_t Midweek = ArenaRules::WeekEnd(W - 1) + 2 * Day + 10 * 3'600;
// The first second of week W + 1: the end of a week already belongs to the next one. It lies
// 396,000 seconds after Midweek, which is 4 days and 14 hours.
const int64_t NextMonday = ArenaRules::WeekEnd(W);

// A clock moved by hand. Changing `now` after the engine is built takes effect at the engine's
// next operation, and `reads` shows which operations consulted the clock at all.
struct FakeClock {
  int64_t now = Midweek;
  int reads = 0;
  // The function keeps a pointer to this object, so the FakeClock must outlive the engine and stay
  // where it is. That is why each case declares it before the engine.
  ArenaAuthority::Clock Clock() {
    return [this] {
      ++reads;
      return now;
    };
  }
};

// Takes what `accept` allows and remembers every offer.
struct RecordingSink : IArenaRewardSink {
  std::function<bool(const std::string&)> accept = [](const std::string&) { return true; };
  std::vector<std::string> offered;
  std::vector<int64_t> expiries;
  bool TryGrantOnce(const std::string& deliveryId, const std::string&, const std::string&, int32_t,
                    int64_t expiresAt) override {
    // Recorded before `accept` is asked, so a refused delivery, or one where `accept` throws,
    // still counts as offered.
    offered.push_back(deliveryId);
    expiries.push_back(expiresAt);
    return accept(deliveryId);
  }
};

// A player on server s1 with an account in week W.
void AddPlayer(ArenaState& state, const std::string& player, int32_t points, int32_t realMatches,
               const std::string& server = "s1") {
  state.Profiles[player] = Testing::ArenaProfileOf(player, server);
  ArenaAccount& account = state.Accounts[player];
  account.Points = points;
  // Whole-number division: 1,200 points give 12 wins, and 2000 down to 1901 give 20 or 19. Cases
  // where wins matter overwrite this.
  account.Wins = points / 100;
  account.RealMatches = realMatches;
  account.PointsReachedAt = Midweek - 1'000;
  // Already on today's day, so an operation at Midweek finds nothing to archive for this player.
  // Cases about the day change set an earlier day themselves.
  account.Day = ArenaRules::Day(Midweek);
}

// A state whose recorded week and clock agree with Midweek. Week must be set: with the no-week
// value the first operation would merely enter the current week, and a case that jumps to
// NextMonday would see no settlement.
ArenaState InWeekW() {
  ArenaState state;
  state.Week = W;
  state.LastClock = Midweek;
  return state;
}

// Reduces a ranking to its ids, so that one comparison checks both order and membership. A
// standing without an id becomes an empty text.
std::vector<std::string> Players(const std::vector<ArenaStanding>& standings) {
  std::vector<std::string> players;
  for (const ArenaStanding& standing : standings) players.push_back(standing.PlayerId.value_or(""));
  return players;
}

// Counts pending and delivered entries alike, since a delivered reward stays in the list.
std::size_t CountDeliveries(const ArenaState& state, const std::string& player) {
  std::size_t count = 0;
  for (const ArenaDelivery& delivery : state.Deliveries) count += delivery.PlayerId == player ? 1 : 0;
  return count;
}

// A new engine holds the no-week value until its first advancing operation. Entering a week from
// there must not settle anything, or a fresh install would hand out rewards for a week nobody
// played.
TEST(ArenaClockTest, ConstructionReadsNoClockAndTheFirstOperationEntersTheWeekWithoutSettling) {
  FakeClock clock;
  ArenaAuthority engine(clock.Clock());
  EXPECT_EQ(engine.Capture().Week, ArenaRules::NoWeek);
  EXPECT_EQ(clock.reads, 0);

  EXPECT_FALSE(engine.Account("player:local").has_value());
  const ArenaState state = engine.Capture();
  // One read in total: Account took it, and neither the constructor nor the two captures added
  // any. A single reading per operation also keeps its day and week consistent.
  EXPECT_EQ(clock.reads, 1);
  EXPECT_EQ(state.Week, W);
  EXPECT_EQ(state.LastClock, Midweek);
  EXPECT_TRUE(state.History.empty());
  EXPECT_TRUE(state.Deliveries.empty());
}

// The missing clock is reported by the constructor, not at the first operation. Any other
// exception type passes the handler and fails the case.
TEST(ArenaClockTest, AClockWithoutAFunctionIsAWiringError) {
  try {
    ArenaAuthority engine(ArenaAuthority::Clock{});
    FAIL() << "no error";
  } catch (const Engine::ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "utc");
  }
}

// Publish at Midweek sets the highest time seen. The clock then drops 8 days, to Tuesday of week W
// - 1, and the engine goes on with the stored time: no day is archived, no week settled and the
// account keeps its day.
TEST(ArenaClockTest, ARewoundClockNeverMovesTheEngineBack) {
  FakeClock clock;
  ArenaAuthority engine(clock.Clock());
  const Core::ArenaProfile profile = Testing::ArenaProfileOf("p");
  engine.Publish(&profile);
  // Back into the previous week and day.
  clock.now = Midweek - 8 * Day;
  const auto account = engine.Account("p");
  ASSERT_TRUE(account.has_value());
  EXPECT_EQ(account->Day, ArenaRules::Day(Midweek));
  const ArenaState state = engine.Capture();
  EXPECT_EQ(state.LastClock, Midweek);
  EXPECT_EQ(state.Week, W);
  EXPECT_TRUE(state.Days.empty());
  EXPECT_TRUE(state.History.empty());
}

// Ranking needs five ranked matches; a has 4 and b has none. The empty list under W still matters,
// because it records that the week was settled, as opposed to never reached.
TEST(ArenaClockTest, AWeekWhereNobodyQualifiesStoresAnEmptyListAndStillResetsEveryone) {
  ArenaState saved = InWeekW();
  AddPlayer(saved, "a", 1200, 4);
  AddPlayer(saved, "b", 900, 0);
  saved.Accounts["a"].Tokens = 70;
  saved.Accounts["a"].WeeklyStrongestPower = 4'000;
  saved.Accounts["a"].Used = 3;
  saved.Offers["o1"] = Core::ArenaOffer{};
  FakeClock clock;
  clock.now = NextMonday + 5;
  ArenaAuthority engine(clock.Clock(), &saved);
  engine.Standings("s1");

  const ArenaState state = engine.Capture();
  ASSERT_TRUE(state.History.contains(W));
  EXPECT_TRUE(state.History.at(W).empty());
  EXPECT_EQ(state.Week, W + 1);
  EXPECT_TRUE(state.Offers.empty());
  EXPECT_TRUE(state.Deliveries.empty());
  for (const auto& [player, account] : state.Accounts) {
    SCOPED_TRACE(player);
    EXPECT_EQ(account.Points, 1000);
    EXPECT_EQ(account.Wins, 0);
    EXPECT_EQ(account.RealMatches, 0);
    // The reset stamps the time of the operation that turned the week, here five seconds into
    // Monday, not the week's boundary.
    EXPECT_EQ(account.PointsReachedAt, NextMonday + 5);
    EXPECT_EQ(account.WeeklyStrongestPower, 0);
  }
  // Tokens are a balance carried across weeks. Without a rank a earns none, but the 70 saved ones
  // survive the reset.
  EXPECT_EQ(state.Accounts.at("a").Tokens, 70);
  // The new week began on a new day too.
  EXPECT_EQ(state.Accounts.at("a").Used, 0);
}

// Ranks 1 to 3 of a list of at least 100 also get a cosmetic frame; a player short of five
// ranked matches is reset with the others but ranked nowhere.
TEST(ArenaClockTest, TheWeekIsSettledIntoTokensRewardsAndHistory) {
  struct Case {
    int players;
    bool frames;
  };
  // The two sizes sit on either side of the frame limit. With 100 players the list earns 100 × 2 +
  // 3 = 203 deliveries, with 99 it earns 198.
  for (const Case& c : {Case{100, true}, Case{99, false}}) {
    SCOPED_TRACE(c.players);
    ArenaState saved = InWeekW();
    // Ids run from p1000 and have equal length, so text order matches number order. Points fall by
    // one per player, which leaves no ties, and `5 + i % 3` gives 5 to 7 matches, at or above the
    // minimum.
    for (int i = 0; i < c.players; ++i) AddPlayer(saved, "p" + std::to_string(1000 + i), 2000 - i, 5 + i % 3);
    // With 5,000 points this player would lead the list if the four matches were enough, so a
    // missed check would shift every rank below.
    AddPlayer(saved, "four", 5000, 4);
    saved.Accounts["p1000"].Tokens = 10;
    FakeClock clock;
    clock.now = NextMonday + 60;
    ArenaAuthority engine(clock.Clock(), &saved);
    RecordingSink sink;
    // The flush is the first operation after the week's end: it settles the week first and then
    // offers what the settlement queued, all in one call.
    engine.FlushDeliveries(&sink);
    const ArenaState state = engine.Capture();

    const std::vector<ArenaStanding>& list = state.History.at(W);
    ASSERT_EQ(list.size(), static_cast<std::size_t>(c.players));
    for (int i = 0; i < c.players; ++i) {
      const std::string player = "p" + std::to_string(1000 + i);
      EXPECT_EQ(list[i].PlayerId, player);
      EXPECT_EQ(list[i].Rank, i + 1);
      EXPECT_EQ(list[i].Points, 2000 - i);
      const int32_t tokens = ArenaRules::WeeklyTokens(i + 1, c.players);
      EXPECT_EQ(list[i].Tokens, tokens);
      // Weekly tokens are added to the balance, not put in its place: the winner's earlier 10
      // remain on top.
      EXPECT_EQ(state.Accounts.at(player).Tokens, tokens + (i == 0 ? 10 : 0));
      EXPECT_EQ(CountDeliveries(state, player), c.frames && i < 3 ? 3u : 2u);
    }
    EXPECT_EQ(CountDeliveries(state, "four"), 0u);
    EXPECT_EQ(state.Accounts.at("four").Tokens, 0);
    EXPECT_EQ(state.Accounts.at("four").Points, 1000);

    const std::string prefix = "p1000:weekly:" + std::to_string(W) + ":";
    EXPECT_EQ(state.Deliveries[0].Id, prefix + "GeneralSpeedup10Minutes");
    EXPECT_EQ(state.Deliveries[0].Count, 6);
    EXPECT_EQ(state.Deliveries[1].Id, prefix + "FluxTube10");
    EXPECT_EQ(state.Deliveries[1].Count, 2);
    if (c.frames) {
      EXPECT_EQ(state.Deliveries[2].Id, prefix + "CosmeticFrame");
      // The frame lasts to the end of the week after the settled one. Weeks turn on Monday while
      // the Unix epoch was a Thursday, 4 days earlier, so the end of W + 1 is (W + 2) × 604,800 +
      // 345,600, which equals W × 604,800 + 1,555,200.
      EXPECT_EQ(state.Deliveries[2].ExpiresAt, W * 604'800 + 1'555'200);
      EXPECT_EQ(state.Deliveries[2].ExpiresAt, ArenaRules::WeekEnd(W + 1));
    }
    EXPECT_EQ(sink.offered.size(), state.Deliveries.size());
  }
}

TEST(ArenaClockTest, StandingsBreakTiesByPointsWinsTimeThenOrdinalId) {
  struct Row {
    const char* player;
    int32_t points;
    int32_t wins;
    int64_t reachedAt;
  };
  // One row or group decides each rule: c leads on points despite no wins and the latest time, b
  // follows on wins despite its time of 90, d reached its points at 40 against 50, and Z, a and e
  // differ by id alone.
  const std::vector<Row> rows{
      {"e", 1100, 3, 50}, {"b", 1100, 4, 90}, {"d", 1100, 3, 40},
      {"a", 1100, 3, 50}, {"c", 1200, 0, 99}, {"Z", 1100, 3, 50},
  };
  ArenaState saved = InWeekW();
  for (const Row& row : rows) {
    AddPlayer(saved, row.player, row.points, 5);
    saved.Accounts[row.player].Wins = row.wins;
    saved.Accounts[row.player].PointsReachedAt = row.reachedAt;
  }
  // The highest score of all, but on s2: it must not appear in the ranking of s1.
  AddPlayer(saved, "other-server", 9000, 9, "s2");
  FakeClock clock;
  ArenaAuthority engine(clock.Clock(), &saved);
  const std::vector<ArenaStanding> standings = engine.Standings("s1");
  // Upper-case letters come before lower-case ones in ordinal order.
  EXPECT_EQ(Players(standings), (std::vector<std::string>{"c", "b", "d", "Z", "a", "e"}));
  EXPECT_EQ(standings[0].Rank, 1);
  EXPECT_EQ(standings[5].Rank, 6);
  for (const ArenaStanding& standing : standings) EXPECT_EQ(standing.Tokens, 0);
  EXPECT_EQ(Players(engine.Standings("s2")), std::vector<std::string>{"other-server"});
  EXPECT_TRUE(engine.Standings("nowhere").empty());
}

// Each server is ranked apart and the lists are joined. The first profile, a1, is on s2, so s2
// comes first, and b1 starts again at rank 1 in third place.
TEST(ArenaClockTest, TheHistoryListsEveryServerInTheOrderOfTheProfiles) {
  ArenaState saved = InWeekW();
  AddPlayer(saved, "a1", 1500, 5, "s2");
  AddPlayer(saved, "b1", 1400, 5, "s1");
  AddPlayer(saved, "c1", 1600, 5, "s2");
  FakeClock clock;
  clock.now = NextMonday;
  ArenaAuthority engine(clock.Clock(), &saved);
  engine.Standings("s1");
  const std::vector<ArenaStanding> history = engine.Capture().History.at(W);
  EXPECT_EQ(Players(history), (std::vector<std::string>{"c1", "a1", "b1"}));
  EXPECT_EQ(history[2].Rank, 1);
}

// The servers follow the order in which their first profile occurs, not the players' ids: a
// player published first puts the server first, in a saved state and through Publish alike.
TEST(ArenaClockTest, ServersAreSettledInTheOrderTheirFirstProfileOccurs) {
  ArenaState saved = InWeekW();
  AddPlayer(saved, "zed", 1500, 5, "s1");
  AddPlayer(saved, "amy", 1400, 5, "s2");
  AddPlayer(saved, "bob", 1600, 5, "s1");
  FakeClock clock;
  ArenaAuthority engine(clock.Clock(), &saved);
  // Exactly the boundary second, which is enough to settle week W.
  clock.now = NextMonday;
  engine.Standings("s1");
  // Sorting by id would put amy, and with her s2, in front. Here zed's profile occurs first, so s1
  // leads, with bob ahead of zed on points.
  EXPECT_EQ(Players(engine.Capture().History.at(W)), (std::vector<std::string>{"bob", "zed", "amy"}));

  FakeClock published;
  ArenaAuthority fresh(published.Clock());
  for (const auto& [player, server] : {std::pair{"yan", "s9"}, std::pair{"abe", "s3"}}) {
    const Core::ArenaProfile profile = Testing::ArenaProfileOf(player, server);
    fresh.Publish(&profile);
  }
  ArenaState state = fresh.Capture();
  // Publishing opens an account without ranked matches. They are written into the captured state
  // so that both players qualify, and the second engine shows that the capture keeps the order of
  // publication.
  for (const char* player : {"yan", "abe"}) state.Accounts.at(player).RealMatches = 5;
  ArenaAuthority again(published.Clock(), &state);
  published.now = NextMonday;
  again.Standings("s3");
  EXPECT_EQ(Players(again.Capture().History.at(W)), (std::vector<std::string>{"yan", "abe"}));
}

// Only the recorded week is settled, once: a jump over weeks leaves the weeks between without
// history, and a reward already queued under its id is not queued again.
TEST(ArenaClockTest, AWeekIsSettledOnceAndEveryRewardQueuedOnce) {
  ArenaState saved = InWeekW();
  AddPlayer(saved, "a", 1500, 5);
  saved.Deliveries.push_back({"a:weekly:" + std::to_string(W) + ":FluxTube10", "a", "FluxTube10", 2, true, 0});
  FakeClock clock;
  // NextMonday opens W + 1, so three weeks and seven seconds later is W + 4. The extra day
  // afterwards stays in that week and would expose a second settlement as doubled tokens.
  clock.now = NextMonday + 3 * 604'800 + 7;
  ArenaAuthority engine(clock.Clock(), &saved);
  engine.Standings("s1");
  clock.now += Day;
  engine.Standings("s1");

  const ArenaState state = engine.Capture();
  EXPECT_EQ(state.Week, W + 4);
  ASSERT_EQ(state.History.size(), 1u);
  EXPECT_TRUE(state.History.contains(W));
  // Rank 1 in a list of one, paid a single time. The three skipped weeks pay nothing.
  EXPECT_EQ(state.Accounts.at("a").Tokens, ArenaRules::WeeklyTokens(1, 1));
  ASSERT_EQ(state.Deliveries.size(), 2u);
  EXPECT_TRUE(state.Deliveries[0].Delivered);
  EXPECT_EQ(state.Deliveries[1].Id, "a:weekly:" + std::to_string(W) + ":GeneralSpeedup10Minutes");
}

// A refusal does not stop the flush: the entry after the refused one is still offered in the same
// pass. Entries already marked as delivered are passed over.
TEST(ArenaClockTest, ARefusedDeliveryIsOfferedAgainAndATakenOneNever) {
  ArenaState saved = InWeekW();
  saved.Deliveries.push_back({"a:x:FluxTube10", "a", "FluxTube10", 2, false, 0});
  saved.Deliveries.push_back({"a:y:CosmeticFrame", "a", "CosmeticFrame", 1, false, 77});
  saved.Deliveries.push_back({"a:z:FluxTube10", "a", "FluxTube10", 1, true, 0});
  // A delivery without an id is offered as it stands.
  saved.Deliveries.push_back({std::nullopt, "a", "FluxTube10", 1, false, 0});
  FakeClock clock;
  ArenaAuthority engine(clock.Clock(), &saved);

  RecordingSink sink;
  sink.accept = [](const std::string& id) { return id != "a:y:CosmeticFrame"; };
  engine.FlushDeliveries(&sink);
  EXPECT_EQ(sink.offered, (std::vector<std::string>{"a:x:FluxTube10", "a:y:CosmeticFrame", ""}));
  EXPECT_EQ(sink.expiries, (std::vector<int64_t>{0, 77, 0}));

  sink.offered.clear();
  engine.FlushDeliveries(&sink);
  EXPECT_EQ(sink.offered, std::vector<std::string>{"a:y:CosmeticFrame"});

  sink.accept = [](const std::string&) { return true; };
  sink.offered.clear();
  engine.FlushDeliveries(&sink);
  engine.FlushDeliveries(&sink);
  EXPECT_EQ(sink.offered, std::vector<std::string>{"a:y:CosmeticFrame"});
  for (const ArenaDelivery& delivery : engine.Capture().Deliveries) EXPECT_TRUE(delivery.Delivered);

  try {
    engine.FlushDeliveries(nullptr);
    FAIL() << "no error";
  } catch (const Engine::ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "sink");
  }
}

// A sink's error ends the flush where it stands: what it took stays taken, the rest waits.
TEST(ArenaClockTest, ASinkThatFailsMidwayKeepsWhatItTook) {
  ArenaState saved = InWeekW();
  for (const char* id : {"a:1:FluxTube10", "a:2:FluxTube10", "a:3:FluxTube10"}) {
    saved.Deliveries.push_back({id, "a", "FluxTube10", 1, false, 0});
  }
  FakeClock clock;
  ArenaAuthority engine(clock.Clock(), &saved);
  RecordingSink sink;
  sink.accept = [](const std::string& id) {
    // The error strikes on the second of three, so one entry is already taken, one is in doubt and
    // one has not been reached.
    if (id == "a:2:FluxTube10") throw std::runtime_error("inventory unavailable");
    return true;
  };
  EXPECT_THROW(engine.FlushDeliveries(&sink), std::runtime_error);
  // That Capture works here also shows that the lock was released while the exception left the
  // flush. Each taken entry is marked as soon as the sink accepts it, so the next flush cannot
  // grant the first one twice.
  const ArenaState state = engine.Capture();
  EXPECT_TRUE(state.Deliveries[0].Delivered);
  EXPECT_FALSE(state.Deliveries[1].Delivered);
  EXPECT_FALSE(state.Deliveries[2].Delivered);

  sink.accept = [](const std::string&) { return true; };
  sink.offered.clear();
  engine.FlushDeliveries(&sink);
  EXPECT_EQ(sink.offered, (std::vector<std::string>{"a:2:FluxTube10", "a:3:FluxTube10"}));
}

// The day's counters move into a ledger under player and day, and the account starts today from
// zero. The second read, a minute later, falls on the same day and must add no ledger.
TEST(ArenaClockTest, TheFirstOperationOfADayArchivesTheDayBeforeOnce) {
  ArenaState saved = InWeekW();
  AddPlayer(saved, "a", 1000, 0);
  ArenaAccount& account = saved.Accounts["a"];
  const int64_t yesterday = ArenaRules::Day(Midweek) - 1;
  account.Day = yesterday;
  account.Used = 3;
  account.PracticeUsed = 4;
  account.DefenseLost = 1;
  account.CompletedToday = 6;
  account.Milestones = 3;
  account.Opponents = {"x", "y"};
  AddPlayer(saved, "b", 1000, 0);
  FakeClock clock;
  ArenaAuthority engine(clock.Clock(), &saved);

  const auto read = engine.Account("a");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Day, ArenaRules::Day(Midweek));
  EXPECT_EQ(read->Used + read->PracticeUsed + read->DefenseLost + read->CompletedToday + read->Milestones, 0);
  EXPECT_TRUE(read->Opponents.empty());

  clock.now += 60;
  engine.Account("a");
  const ArenaState state = engine.Capture();
  ASSERT_EQ(state.Days.size(), 1u) << "b was on today's day already";
  const Core::ArenaDayLedger& ledger = state.Days.at("a:" + std::to_string(yesterday));
  EXPECT_EQ(ledger.Day, yesterday);
  EXPECT_EQ(ledger.Used, 3);
  EXPECT_EQ(ledger.PracticeUsed, 4);
  EXPECT_EQ(ledger.DefenseLost, 1);
  EXPECT_EQ(ledger.Completed, 6);
  EXPECT_EQ(ledger.Milestones, 3);
  EXPECT_EQ(ledger.Opponents, (std::vector<std::string>{"x", "y"}));
}

// The limit is inclusive: a match exactly 604,800 seconds old keeps its frames and one second more
// loses them. Teams and the rest of the match remain.
TEST(ArenaClockTest, FramesGoAfterSevenDaysAndTheMatchStays) {
  ArenaMatch match;
  match.AttackerId = "a";
  match.Attack = Testing::ArenaTeamOf("a");
  match.Defense = ArenaCombat::Holograms();
  ArenaCombat::Resolve(match);
  // Without real frames to begin with, the later check that they are gone would prove nothing.
  ASSERT_FALSE(match.Frames.empty());
  ArenaState saved = InWeekW();
  match.AcceptedAt = Midweek - 604'800;
  saved.Matches["seven days"] = match;
  match.AcceptedAt = Midweek - 604'801;
  saved.Matches["a second more"] = match;
  FakeClock clock;
  ArenaAuthority engine(clock.Clock(), &saved);
  EXPECT_FALSE(engine.Capture().Matches.at("a second more").Frames.empty()) << "construction does not advance";
  engine.Records("a");
  const ArenaState state = engine.Capture();
  EXPECT_FALSE(state.Matches.at("seven days").Frames.empty());
  EXPECT_TRUE(state.Matches.at("a second more").Frames.empty());
  EXPECT_TRUE(state.Matches.at("a second more").Attack.has_value());
}

// Loading recomputes what follows from other fields. The day comes from AcceptedAt, so the wrong 3
// is replaced. A null or empty event code is filled in, with practice deciding before synthetic,
// while a code that is present stays. A match without a receipt gets one without its teams.
TEST(ArenaClockTest, ASavedStateGetsItsMatchDataAndPoolFlagsBack) {
  ArenaState saved = InWeekW();
  ArenaMatch match;
  match.AcceptedAt = Midweek;
  match.AcceptedDay = 3;
  match.Attack = Testing::ArenaTeamOf("a");
  struct Case {
    const char* key;
    bool practice;
    bool synthetic;
    const char* code;
    const char* expected;
  };
  const std::vector<Case> cases{
      {"practice", true, true, "", "ArenaPracticeCompleted"},
      {"synthetic", false, true, nullptr, "ArenaFallbackCompleted"},
      {"ranked", false, false, "", "ArenaRankedCompleted"},
      {"kept", false, false, "Custom", "Custom"},
  };
  for (const Case& c : cases) {
    match.Practice = c.practice;
    match.Synthetic = c.synthetic;
    match.EventCode = c.code ? std::optional<std::string>(c.code) : std::nullopt;
    saved.Matches[c.key] = match;
  }
  // An existing receipt is not replaced, and is restored too.
  ArenaMatch receipt;
  receipt.Id = "old receipt";
  receipt.AcceptedAt = Midweek - Day;
  saved.Receipts["kept"] = receipt;
  saved.Profiles["in"] = Testing::ArenaProfileOf("in");
  saved.Profiles["in"].PublishedWeek = W - 3;
  saved.Profiles["out"] = Testing::ArenaProfileOf("out");
  saved.Profiles["out"].PublishedWeek = ArenaRules::NoWeek;

  FakeClock clock;
  // A const engine offers no advancing operation, so all that is restored below was done by the
  // constructor, without reading the clock.
  const ArenaAuthority engine(clock.Clock(), &saved);
  const ArenaState state = engine.Capture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(state.Matches.at(c.key).EventCode, c.expected);
    EXPECT_EQ(state.Matches.at(c.key).AcceptedDay, ArenaRules::Day(Midweek));
    ASSERT_TRUE(state.Receipts.contains(c.key));
  }
  EXPECT_EQ(state.Receipts.at("ranked").EventCode, "ArenaRankedCompleted");
  EXPECT_FALSE(state.Receipts.at("ranked").Attack.has_value());
  EXPECT_TRUE(state.Matches.at("ranked").Attack.has_value());
  EXPECT_EQ(state.Receipts.at("kept").Id, "old receipt");
  EXPECT_EQ(state.Receipts.at("kept").AcceptedDay, ArenaRules::Day(Midweek - Day));
  EXPECT_EQ(state.Receipts.at("kept").EventCode, "ArenaRankedCompleted");
  EXPECT_TRUE(state.Profiles.at("in").HasEnteredPool);
  EXPECT_FALSE(state.Profiles.at("out").HasEnteredPool);
  EXPECT_EQ(clock.reads, 0);
  // The caller's state is copied, not taken.
  EXPECT_TRUE(saved.Receipts.size() == 1 && saved.Matches.at("practice").EventCode == "");
}

// The clock and the sink run under the engine's lock; calling back would wait on it forever.
TEST(ArenaClockTest, AClockOrSinkCallingBackIsCaughtAndTheEngineStaysUsable) {
  ArenaAuthority* self = nullptr;
  bool callBack = false;
  ArenaAuthority engine([&] {
    // `self` is still null while the engine is being built. That works because the constructor
    // does not read the clock and `callBack` is switched on only after `self` is set.
    if (callBack) self->Capture();
    return Midweek;
  });
  self = &engine;
  callBack = true;
  EXPECT_THROW(engine.Standings("s1"), Engine::InvalidOperationError);
  callBack = false;
  // The first call threw while the engine's lock was held. This one succeeds only if unwinding
  // gave back both the lock and the record of the holding thread.
  EXPECT_NO_THROW(engine.Standings("s1"));

  struct CallingSink : IArenaRewardSink {
    ArenaAuthority* engine = nullptr;
    bool TryGrantOnce(const std::string&, const std::string& player, const std::string&, int32_t, int64_t) override {
      return engine->Account(player).has_value();
    }
  };
  ArenaState saved = InWeekW();
  saved.Deliveries.push_back({"a:x:FluxTube10", "a", "FluxTube10", 2, false, 0});
  FakeClock clock;
  ArenaAuthority withDelivery(clock.Clock(), &saved);
  CallingSink sink;
  sink.engine = &withDelivery;
  EXPECT_THROW(withDelivery.FlushDeliveries(&sink), Engine::InvalidOperationError);
  // The sink never returned true, so the delivery stays pending and will be offered at the next
  // flush.
  EXPECT_FALSE(withDelivery.Capture().Deliveries[0].Delivered);
}

}  // namespace
}  // namespace QuarnHalvane::Arena
