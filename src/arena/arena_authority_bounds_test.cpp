#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "arena/arena_authority.h"
#include "arena/arena_refusal_error.h"
#include "arena/arena_rules.h"
#include "arena/arena_test_support.h"
#include "core/save/arena_state.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Arena {
namespace {

using Core::ArenaDelivery;
using Core::ArenaMatch;
using Core::ArenaState;

constexpr int64_t Day = 86'400;
constexpr int64_t W = 2'900;
const int64_t Midweek = ArenaRules::WeekEnd(W - 1) + 2 * Day + 10 * 3'600;
constexpr int64_t Min = std::numeric_limits<int64_t>::min();
constexpr int64_t Max = std::numeric_limits<int64_t>::max();

ArenaState AfterOneOperation(const ArenaState& saved, int64_t now) {
  ArenaAuthority engine([now] { return now; }, &saved);
  engine.Account("player:local");
  return engine.Capture();
}

// A receipt answers a repeated request for as long as the state lasts, however old its match.
TEST(ArenaBoundsTest, MatchReceiptsAreKeptAfterTheirMatchIsPruned) {
  ArenaState saved;
  for (int days : {31, 91, 400}) {
    ArenaMatch match;
    match.AttackerId = "p";
    match.AcceptedAt = Midweek - days * Day;
    saved.Matches[std::to_string(days)] = match;
  }
  ArenaAuthority engine([] { return Midweek; }, &saved);
  engine.Account("p");
  engine.PruneMatchDetails();
  engine.Account("p");
  const ArenaState state = engine.Capture();
  EXPECT_TRUE(state.Matches.empty());
  for (const char* key : {"31", "91", "400"}) EXPECT_TRUE(state.Receipts.contains(key)) << key;
}

TEST(ArenaBoundsTest, DayLedgersOlderThanThirtyFiveDaysAreDropped) {
  ArenaState saved;
  const int64_t today = ArenaRules::Day(Midweek);
  for (int64_t back : {1, 35, 36, 400}) {
    Core::ArenaDayLedger ledger;
    ledger.Day = today - back;
    saved.Days["p:" + std::to_string(ledger.Day)] = ledger;
  }
  saved.Days["odd key"].Day = Min;
  const ArenaState state = AfterOneOperation(saved, Midweek);
  EXPECT_EQ(state.Days.size(), 2u);
  EXPECT_TRUE(state.Days.contains("p:" + std::to_string(today - 1)));
  EXPECT_TRUE(state.Days.contains("p:" + std::to_string(today - 35)));
}

// A delivered reward stays in the list with Delivered set, so that the step that created it,
// run again, finds it and queues nothing: however many there are, none is offered twice.
TEST(ArenaBoundsTest, DeliveredRewardsStayAndAreNotQueuedAgain) {
  ArenaState saved;
  saved.Week = W - 1;
  saved.LastClock = Midweek - 604'800;
  saved.Profiles["p"] = Testing::ArenaProfileOf("p");
  saved.Accounts["p"].RealMatches = 5;
  for (int i = 0; i < 300; ++i) {
    const bool pending = i % 50 == 0;
    saved.Deliveries.push_back({"d" + std::to_string(i), "p", "FluxTube10", 1, !pending, 0});
  }
  // Last week's rewards were delivered already, before 300 later ones.
  const std::string weekly = "p:weekly:" + std::to_string(W - 1) + ":";
  saved.Deliveries.insert(saved.Deliveries.begin(), {weekly + "FluxTube10", "p", "FluxTube10", 2, true, 0});
  saved.Deliveries.insert(saved.Deliveries.begin(),
                          {weekly + "GeneralSpeedup10Minutes", "p", "GeneralSpeedup10Minutes", 6, true, 0});
  struct Sink : IArenaRewardSink {
    std::vector<std::string> granted;
    bool TryGrantOnce(const std::string& id, const std::string&, const std::string&, int32_t, int64_t) override {
      granted.push_back(id);
      return true;
    }
  } sink;
  ArenaAuthority engine([] { return Midweek; }, &saved);
  engine.FlushDeliveries(&sink);
  engine.FlushDeliveries(&sink);
  EXPECT_EQ(sink.granted.size(), 6u) << "only the six pending ones";
  const ArenaState state = engine.Capture();
  EXPECT_EQ(state.Deliveries.size(), 302u);
  for (const ArenaDelivery& delivery : state.Deliveries) EXPECT_TRUE(delivery.Delivered) << *delivery.Id;
}

// Store receipts are never pruned: a repeat of a purchase weeks old returns its receipt and
// charges nothing, as it did the week it was made.
TEST(ArenaBoundsTest, StoreReceiptsStaySoThatAnOldRepeatIsAnsweredWithoutACharge) {
  ArenaState saved;
  saved.Profiles["p"] = Testing::ArenaProfileOf("p");
  saved.Accounts["p"].Tokens = 1'000;
  for (int64_t week : {W, W - 1, W - 2, W - 52}) {
    Core::ArenaStoreReceipt receipt;
    receipt.Id = "buy-" + std::to_string(week);
    receipt.Product = "flux-10";
    receipt.Catalog = 2;
    receipt.Set = -1;
    receipt.Slot = -1;
    receipt.Week = week;
    receipt.Price = 80;
    saved.Accounts["p"].Store.Receipts[*receipt.Id] = receipt;
  }
  ArenaAuthority engine([] { return Midweek; }, &saved);
  int delivered = 0;
  const auto buy = [&](int64_t week) {
    return engine.BuyStore(
        "p", "flux-10", "buy-" + std::to_string(week), 2, week, 80, -1, -1,
        [&](const ArenaStoreProduct&, const Core::ArenaStoreReceipt&) { ++delivered; }, nullptr);
  };
  for (int64_t week : {W - 1, W - 2, W - 52}) EXPECT_EQ(buy(week).Week, week);
  EXPECT_EQ(engine.Capture().Accounts.at("p").Store.Receipts.size(), 4u);
  EXPECT_EQ(engine.Account("p")->Tokens, 1'000);
  EXPECT_EQ(delivered, 0);
}

// A year of play keeps what guards a repeated answer (match receipts, delivered rewards, store
// receipts) and prunes the rest: frames after a week, full matches once pruned, day ledgers.
TEST(ArenaBoundsTest, AYearOfPlayKeepsItsGuardsAndPrunesTheRest) {
  const int64_t now = Midweek;
  const auto pruned = [now](int days) {
    const ArenaState saved = Testing::ArenaStateOfDays(days, now);
    ArenaAuthority restored([now] { return now; }, &saved);
    restored.PruneMatchDetails();
    return restored.Capture();
  };
  const ArenaState state = pruned(365);

  EXPECT_EQ(state.Matches.size(), 300u);
  EXPECT_EQ(state.Receipts.size(), 3'650u);
  std::size_t withFrames = 0;
  for (const auto& [key, match] : state.Matches) {
    EXPECT_GE(match.AcceptedAt, now - 30 * Day);
    EXPECT_TRUE(match.Attack.has_value());
    withFrames += match.Frames.empty() ? 0 : 1;
    EXPECT_TRUE(state.Receipts.contains(key));
  }
  EXPECT_EQ(withFrames, 70u);
  for (const auto& [key, receipt] : state.Receipts) {
    EXPECT_TRUE(receipt.Frames.empty() && !receipt.Attack && !receipt.Defense);
  }
  // 35 finished days of the local player, and yesterday's of the rival.
  EXPECT_EQ(state.Days.size(), 36u);
  EXPECT_EQ(state.Deliveries.size(), 3u * 365u);
  EXPECT_EQ(state.Accounts.at("player:local").Store.Receipts.size(), 365u);

  // Beyond a month, a year adds only slim entries: receipts without teams or frames, delivered
  // rewards and store receipts, none of them more than a kilobyte of save text.
  const ArenaState month = pruned(35);
  const std::size_t added = (state.Receipts.size() - month.Receipts.size()) +
                            (state.Deliveries.size() - month.Deliveries.size()) +
                            (state.Accounts.at("player:local").Store.Receipts.size() -
                             month.Accounts.at("player:local").Store.Receipts.size());
  ASSERT_EQ(added, 3'300u + 990u + 330u);
  for (const Engine::Json::Profile profile : {Engine::Json::Profile::Save, Engine::Json::Profile::Server}) {
    const std::size_t year = Engine::Json::ToJsonText(state, profile).size();
    const std::size_t shorter = Engine::Json::ToJsonText(month, profile).size();
    const std::size_t growth = year - shorter;
    std::cout << "[ArenaBoundsTest] " << (profile == Engine::Json::Profile::Save ? "save" : "server")
              << " text: a year keeps " << growth << " bytes beyond a month (" << added << " entries)\n";
    EXPECT_LE(growth, added * 1024) << year << " against " << shorter;
  }
}

// Numbers at the ends of their ranges, as a damaged save or a hostile reply may hold them: the
// rules read them without overflow (the sanitizer build checks) and without throwing.
TEST(ArenaBoundsTest, CountersAtTheEndsOfTheirRangesAreReadAsTheRulesReadThem) {
  struct Case {
    const char* name;
    int64_t clock;
    std::function<void(ArenaState&)> damage;
    std::function<void(const ArenaState&)> check;
  };
  const std::vector<Case> cases{
      {"clock at the maximum", Midweek, [](ArenaState& s) { s.LastClock = Max; },
       [](const ArenaState& s) {
         EXPECT_EQ(s.LastClock, Max);
         EXPECT_EQ(s.Week, ArenaRules::Week(Max));
       }},
      {"clock at the minimum", Min, [](ArenaState& s) { s.LastClock = Min; },
       [](const ArenaState& s) { EXPECT_EQ(s.Week, ArenaRules::Week(Min)); }},
      {"week at the maximum", Midweek, [](ArenaState& s) { s.Week = Max; },
       [](const ArenaState& s) {
         ASSERT_TRUE(s.History.contains(Max));
         for (const ArenaDelivery& d : s.Deliveries) {
           if (d.Item == "CosmeticFrame") {
             EXPECT_EQ(d.ExpiresAt, Max);
           }
         }
       }},
      {"tokens at the maximum", Midweek, [](ArenaState& s) { s.Accounts["a"].Tokens = Max; },
       // Held at the maximum by the week's tokens, then charged for the purchase.
       [](const ArenaState& s) { EXPECT_EQ(s.Accounts.at("a").Tokens, Max - 80); }},
      {"negative counters", Midweek,
       [](ArenaState& s) {
         s.Accounts["a"].RealMatches = std::numeric_limits<int32_t>::min();
         s.Accounts["a"].Points = std::numeric_limits<int32_t>::min();
         s.Accounts["a"].Tokens = Min;
         s.Accounts["a"].Store.Week = W + 1;
         s.Accounts["a"].Store.Bought["flux-10"] = std::numeric_limits<int32_t>::min();
       },
       [](const ArenaState& s) {
         EXPECT_EQ(s.History.at(W - 1).size(), 99u) << "a is not ranked";
         EXPECT_EQ(s.Accounts.at("a").Tokens, Min);
       }},
      {"matches at the ends of time", Midweek,
       [](ArenaState& s) {
         s.Matches["first"].AcceptedAt = Min;
         s.Matches["last"].AcceptedAt = Max;
         s.Receipts["last"].AcceptedAt = Max;
         s.Days["x"].Day = Max;
       },
       [](const ArenaState& s) {
         EXPECT_FALSE(s.Matches.contains("first"));
         EXPECT_TRUE(s.Matches.contains("last"));
         EXPECT_TRUE(s.Receipts.contains("first")) << "a receipt outlives its pruned match";
         EXPECT_TRUE(s.Receipts.contains("last"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 100 ranked players on one server in the week before, so that frames and tokens are handed out.
    ArenaState saved;
    saved.Week = W - 1;
    saved.LastClock = Midweek - 604'800;
    for (int i = 0; i < 100; ++i) {
      const std::string player = i == 0 ? "a" : "p" + std::to_string(i);
      saved.Profiles[player] = Testing::ArenaProfileOf(player);
      saved.Accounts[player].RealMatches = 5;
      saved.Accounts[player].Points = 2000 - i;
    }
    c.damage(saved);
    ArenaAuthority engine([&c] { return c.clock; }, &saved);
    struct Sink : IArenaRewardSink {
      bool TryGrantOnce(const std::string&, const std::string&, const std::string&, int32_t, int64_t) override {
        return true;
      }
    } sink;
    EXPECT_NO_THROW({
      engine.FlushDeliveries(&sink);
      engine.Standings("s1");
      engine.Records("a");
      const Core::ArenaProfile profile = Testing::ArenaProfileOf("a");
      engine.Publish(&profile);
      engine.PruneMatchDetails();
    });
    try {
      engine.BuyStore(
          "a", "flux-10", "r", 2, ArenaRules::Week(c.clock), 80, -1, -1,
          [](const ArenaStoreProduct&, const Core::ArenaStoreReceipt&) {}, nullptr);
    } catch (const ArenaRefusalError&) {
      // Too few tokens or a week that is not the engine's: refusals, as the rules read them.
    }
    c.check(engine.Capture());
  }
}

TEST(ArenaBoundsTest, ASavedStateReadFromTextKeepsDefaultsWhereItIsWrong) {
  const std::string text = std::string(R"({"Week":-9223372036854775808,"LastClock":)") + std::to_string(Midweek) +
                           R"(,"Matches":{"k":{"Id":"m","AttackerId":"p","Outcome":"Sideways","AcceptedAt":)" +
                           std::to_string(Midweek) + R"(}},"Deliveries":[{"Id":"","PlayerId":"p","Count":-5}]})";
  const auto parsed = Engine::Json::Parse(text);
  ASSERT_TRUE(parsed.ok);
  ArenaState saved;
  Engine::Json::ReadContext context;
  ASSERT_TRUE(Engine::Json::FromJson(parsed.Value, saved, context));
  EXPECT_TRUE(context.HasIssues()) << "the unknown outcome is reported";

  ArenaAuthority engine([] { return Midweek; }, &saved);
  EXPECT_EQ(engine.Records("p").at(0).Outcome, Core::ArenaMatch{}.Outcome);
  const ArenaState state = engine.Capture();
  EXPECT_EQ(state.Week, W);
  EXPECT_TRUE(state.History.empty()) << "the no-week value enters the week without a settlement";
  EXPECT_EQ(state.Deliveries.size(), 1u);
}

}  // namespace
}  // namespace QuarnHalvane::Arena
