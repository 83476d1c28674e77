#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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

TEST(ArenaBoundsTest, ReceiptsOfMatchesOlderThanNinetyDaysAreDropped) {
  ArenaState saved;
  for (int days : {89, 90, 91}) {
    ArenaMatch receipt;
    receipt.AcceptedAt = Midweek - days * Day - (days == 90 ? 0 : 1);
    saved.Receipts[std::to_string(days)] = receipt;
  }
  const ArenaState state = AfterOneOperation(saved, Midweek);
  EXPECT_TRUE(state.Receipts.contains("89"));
  EXPECT_TRUE(state.Receipts.contains("90")) << "exactly 90 days";
  EXPECT_FALSE(state.Receipts.contains("91"));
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

TEST(ArenaBoundsTest, OnlyTheLatestDeliveredDeliveriesAreKeptAndEveryPendingOne) {
  ArenaState saved;
  for (int i = 0; i < 300; ++i) {
    const bool pending = i % 50 == 0;
    saved.Deliveries.push_back({"d" + std::to_string(i), "p", "FluxTube10", 1, !pending, 0});
  }
  const ArenaState state = AfterOneOperation(saved, Midweek);
  std::vector<std::string> expected;
  // 294 delivered: the first 38 of them go, and the 6 pending stay in their places.
  int delivered = 0;
  for (int i = 0; i < 300; ++i) {
    const bool pending = i % 50 == 0;
    if (!pending && ++delivered <= 38) continue;
    expected.push_back("d" + std::to_string(i));
  }
  std::vector<std::string> kept;
  for (const ArenaDelivery& delivery : state.Deliveries) kept.push_back(*delivery.Id);
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(kept.size(), 256u + 6u);
}

// A receipt two weeks old has nothing left to answer: its repeat is refused for its week
// before any charge. Last week's repeat still gets its receipt.
TEST(ArenaBoundsTest, StoreReceiptsBeforeThePreviousWeekAreDroppedAndTheirRepeatIsNotCharged) {
  ArenaState saved;
  saved.Profiles["p"] = Testing::ArenaProfileOf("p");
  saved.Accounts["p"].Tokens = 1'000;
  for (int64_t week : {W, W - 1, W - 2}) {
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
  EXPECT_EQ(buy(W - 1).Week, W - 1);
  try {
    buy(W - 2);
    FAIL() << "no refusal";
  } catch (const ArenaRefusalError& error) {
    EXPECT_STREQ(error.what(), "Yeni Arena haftası başladı. Mağazayı yenile.");
  }
  const ArenaState state = engine.Capture();
  const auto& receipts = state.Accounts.at("p").Store.Receipts;
  EXPECT_EQ(receipts.size(), 2u);
  EXPECT_FALSE(receipts.contains("buy-" + std::to_string(W - 2)));
  EXPECT_EQ(engine.Account("p")->Tokens, 1'000);
  EXPECT_EQ(delivered, 0);
}

// A save of an engine that kept everything, given to this one, is trimmed by its first
// operation to what each list's purpose needs, and stays the size of a month's play.
TEST(ArenaBoundsTest, AYearOfPlayShrinksToAMonthAtTheFirstOperation) {
  const int64_t now = Midweek;
  const ArenaState year = Testing::ArenaStateOfDays(365, now);
  ASSERT_EQ(year.Matches.size(), 3'650u);
  const ArenaState state = AfterOneOperation(year, now);

  EXPECT_EQ(state.Matches.size(), 300u);
  EXPECT_EQ(state.Receipts.size(), 900u);
  std::size_t withFrames = 0;
  for (const auto& [key, match] : state.Matches) {
    EXPECT_GE(match.AcceptedAt, now - 30 * Day);
    EXPECT_TRUE(match.Attack.has_value());
    withFrames += match.Frames.empty() ? 0 : 1;
    EXPECT_TRUE(state.Receipts.contains(key));
  }
  EXPECT_EQ(withFrames, 70u);
  for (const auto& [key, receipt] : state.Receipts) {
    EXPECT_GE(receipt.AcceptedAt, now - 90 * Day);
    EXPECT_TRUE(receipt.Frames.empty() && !receipt.Attack && !receipt.Defense);
  }
  // 35 finished days of the local player, and yesterday's of the rival.
  EXPECT_EQ(state.Days.size(), 36u);
  EXPECT_EQ(state.Deliveries.size(), 256u);
  for (const auto& [id, receipt] : state.Accounts.at("player:local").Store.Receipts) {
    EXPECT_GE(receipt.Week, ArenaRules::Week(now) - 1);
  }

  const ArenaState month = AfterOneOperation(Testing::ArenaStateOfDays(35, now), now);
  const std::string yearText = Engine::Json::ToJsonText(state, Engine::Json::Profile::Save);
  const std::string monthText = Engine::Json::ToJsonText(month, Engine::Json::Profile::Save);
  EXPECT_LE(static_cast<double>(yearText.size()), 1.5 * static_cast<double>(monthText.size()))
      << yearText.size() << " against " << monthText.size();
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
         EXPECT_FALSE(s.Receipts.contains("first")) << "older than any receipt is kept";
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
  ASSERT_TRUE(Core::ReadArenaRecord(parsed.Value, saved, context));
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
