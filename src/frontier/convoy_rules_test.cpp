/*
 * Pins the convoy rules down at their edges: exact texts, rounding, 64-bit limits, time windows
 * and the growth of a route's access list. Most tests walk a table of cases and label a failure
 * with the case's input or name. The route tests build real networks over the shared layout
 * through NetworkWith, then feed them to Observe at rising times; the longer one carries a single
 * map through several observations, so its steps depend on their order. Expected Turkish texts are
 * written out in full, so a change of wording has to be made here too.
 */
#include "frontier/convoy_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/text/culture.h"
#include "frontier/frontier_layout.h"
#include "frontier/frontier_network.h"

namespace QuarnHalvane::Frontier {
namespace {

using Core::ConvoyAccess;
using Core::ConvoyOrder;
using Core::ConvoyRoute;
using Engine::Decimal;

constexpr int64_t Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Min = std::numeric_limits<int64_t>::min();
// A base time far enough from 0 that going back 40 days still leaves a valid join time, above the
// gate's lower bound of 1.
constexpr int64_t T = 1'700'000'000;
constexpr int64_t Day = 86'400;

// Takes the parsed value without looking at whether parsing succeeded, so pass it well-formed
// literals.
Decimal D(const char* text) { return Decimal::Parse(text).value; }
constexpr int32_t Min32() { return std::numeric_limits<int32_t>::min(); }
constexpr int32_t Max32() { return std::numeric_limits<int32_t>::max(); }

TEST(ConvoyRulesTest, NamesOfResourcesAndStatuses) {
  EXPECT_EQ(ConvoyRules::ResourceName("Water"), "Su");
  EXPECT_EQ(ConvoyRules::ResourceName("EnergyCrystal"), "Kristal");
  EXPECT_EQ(ConvoyRules::ResourceName("Metal"), "Metal");
  EXPECT_EQ(ConvoyRules::ResourceName("diamond"), "diamond");
  struct Case {
    const char* status;
    const char* text;
  };
  // "stock" has no branch of its own and reaches the closing fallback, as do the empty string and
  // "Delivered", which differs from a known status by its capital letter alone.
  const Case cases[] = {
      {"pending", "Ziyaret bekleniyor"}, {"delivered", "Tamamı teslim edildi"},
      {"partial", "Kısmi teslimat"},     {"plundered", "Yağma rezervi bozdu"},
      {"cancelled", "İptal edildi"},     {"stock", "Stok yetişmedi"},
      {"Delivered", "Stok yetişmedi"},   {"", "Stok yetişmedi"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvoyRules::StatusName(c.status), c.text) << c.status;
  // A new order waits for its visit.
  EXPECT_EQ(ConvoyRules::StatusName(ConvoyOrder().Status.value()), "Ziyaret bekleniyor");
}

// Gives every amount a different value, so two swapped fields in the report would show. The
// amounts and the sequence all exceed 999, which makes grouping visible where it applies and its
// absence visible in the sequence.
ConvoyOrder Closed(const char* status) {
  ConvoyOrder order;
  order.Status = status;
  order.Source = "Water";
  order.Target = "EnergyCrystal";
  order.Delivered = 1'300;
  order.Requested = 2'000;
  order.Paid = 34'567;
  order.FeePaid = 10'000;
  order.Sequence = 1'234'567;
  return order;
}

TEST(ConvoyRulesTest, TheReportGroupsAmountsInTheHudLanguagesCulture) {
  const std::string released =
      "Kullanılmayan rezerv serbest bırakıldı. Teslimat Ana Koloni deponda; bu posta bilgi "
      "amaçlıdır.";
  {
    Engine::ScopedCulture turkish(Engine::Culture::TrTR);
    EXPECT_EQ(ConvoyRules::Report(Closed("partial")),
              "Kısmi teslimat\nTeslim: 1.300 / 2.000 Kristal\nHarcanan: 34.567 Su + 10.000 Velix\n"
              "Sipariş sırası: #1234567\n\n" +
                  released);
  }
  {
    Engine::ScopedCulture english(Engine::Culture::EnUS);
    EXPECT_EQ(ConvoyRules::Report(Closed("partial")),
              "Kısmi teslimat\nTeslim: 1,300 / 2,000 Kristal\nHarcanan: 34,567 Su + 10,000 Velix\n"
              "Sipariş sırası: #1234567\n\n" +
                  released);
    // A plunder broke the reserve: what was taken is not given back.
    const std::string plundered = ConvoyRules::Report(Closed("plundered"));
    EXPECT_TRUE(plundered.starts_with("Yağma rezervi bozdu\n")) << plundered;
    EXPECT_TRUE(plundered.ends_with("\n\nYağmalanan kaynak geri eklenmedi. Kalan rezerv serbest bırakıldı."))
        << plundered;
    // An order without a status is a shortfall, and one without resources names none.
    ConvoyOrder bare;
    // Missing resource ids turn into empty names, but the separators around them stay: the
    // expected text keeps a space at the end of the delivery line and two spaces before the plus
    // sign.
    bare.Status.reset();
    EXPECT_EQ(ConvoyRules::Report(bare),
              "Stok yetişmedi\nTeslim: 0 / 0 \nHarcanan: 0  + 0 Velix\nSipariş sırası: #0\n\n" + released);
  }
}

TEST(ConvoyRulesTest, QuotesFollowTheLevelOneReservesAndRoundUp) {
  struct Case {
    int64_t amount;
    const char* source;
    const char* target;
    int64_t cost;
  };
  // With level-one reserves of 9,200 Metal and 3,000 EnergyCrystal, 1,000 Metal paid in crystals
  // is 1,000 x 18,000 / 36,800 = 489.13, so 490. An amount of 36,800 cancels the denominator and
  // costs exactly 18,000, which shows that the ceiling adds nothing to a whole quotient.
  const Case cases[] = {
      {1'000, "Metal", "Ionex", 1'070},
      {1'000, "Metal", "EnergyCrystal", 6'900},
      {1'000, "EnergyCrystal", "Metal", 490},
      {1, "Water", "Metal", 3},
      // An exact quotient is not rounded further up.
      {4, "EnergyCrystal", "Metal", 2},
      {36'800, "EnergyCrystal", "Metal", 18'000},
  };
  for (const Case& c : cases) {
    // The ASSERT below leaves the whole test at the first refused quote, so the trace has to tell
    // which row it was.
    SCOPED_TRACE(std::to_string(c.amount) + " " + c.target + " for " + c.source);
    const ConvoyCostResult quote = ConvoyRules::Quote(c.amount, c.source, c.target);
    ASSERT_TRUE(quote.ok) << quote.Error;
    EXPECT_EQ(quote.Cost, c.cost);
  }
}

TEST(ConvoyRulesTest, RatesAreExactDecimals) {
  const ConvoyRateResult ionex = ConvoyRules::Rate("Metal", "Ionex");
  ASSERT_TRUE(ionex.ok);
  // Compared as text to fix every digit the decimal keeps of a quotient that never ends, 46/43.
  EXPECT_EQ(ionex.Rate.ToString(), "1.0697674418604651162790697674");
  const ConvoyRateResult crystal = ConvoyRules::Rate("Metal", "EnergyCrystal");
  ASSERT_TRUE(crystal.ok);
  EXPECT_EQ(crystal.Rate, D("6.9"));
  // Multiplies before dividing, in the same order as Rate. The quotient does not terminate, so
  // another order could round differently in the last digit and break the equality.
  EXPECT_EQ(ConvoyRules::Rate("EnergyCrystal", "Metal").Rate, D("1.5") * 3'000 / 9'200);
}

TEST(ConvoyRulesTest, BadPairsAndAmountsAreRefusedWithTheirTexts) {
  struct Case {
    const char* name;
    ConvoyCostResult result;
    const char* error;
  };
  // The results are computed while the table is built; the loop then compares them. The limits
  // fail at different steps: Max x Max is refused at the product even though dividing by Max would
  // bring it back into range, while Max x 2 fits the decimal and is refused when the cost is
  // converted to 64 bits.
  const Case cases[] = {
      {"same resource", ConvoyRules::Quote(100, "Metal", "Metal"), "İki farklı kaynak seç."},
      {"diamond source", ConvoyRules::Quote(100, "diamond", "Metal"), "İki farklı kaynak seç."},
      {"diamond target", ConvoyRules::Quote(100, "Metal", "diamond"), "İki farklı kaynak seç."},
      {"an id in another case", ConvoyRules::Quote(100, "metal", "Ionex"), "İki farklı kaynak seç."},
      // The pair is checked before the amount.
      {"bad pair and amount", ConvoyRules::Quote(0, "Metal", "Metal"), "İki farklı kaynak seç."},
      {"amount 0", ConvoyRules::Quote(0, "Metal", "Ionex"), "Geçerli bir miktar gir."},
      {"negative amount", ConvoyRules::Quote(-5, "Metal", "Ionex"), "Geçerli bir miktar gir."},
      {"lowest amount", ConvoyRules::Quote(Min, "Metal", "Ionex"), "Geçerli bir miktar gir."},
      // The cost of the largest amount is past the 64-bit range.
      {"largest amount", ConvoyRules::Quote(Max, "Metal", "EnergyCrystal"), "Geçerli bir miktar gir."},
      {"zero numerator", ConvoyRules::Cost(10, 0, 4), "Geçerli bir miktar gir."},
      {"zero denominator", ConvoyRules::Cost(10, 4, 0), "Geçerli bir miktar gir."},
      {"negative denominator", ConvoyRules::Cost(10, 4, -1), "Geçerli bir miktar gir."},
      // A product past the decimal's 96 bits.
      {"product too large", ConvoyRules::Cost(Max, Max, Max), "Geçerli bir miktar gir."},
      {"cost too large", ConvoyRules::Cost(Max, 2, 1), "Geçerli bir miktar gir."},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.result.ok) << c.name;
    EXPECT_EQ(c.result.Error, c.error) << c.name;
    // A refusal carries a cost of 0, so no partial result leaks to a caller that reads the field.
    EXPECT_EQ(c.result.Cost, 0) << c.name;
  }
  EXPECT_FALSE(ConvoyRules::Rate("Water", "Water").ok);
  EXPECT_EQ(ConvoyRules::Rate("Water", "Water").Error, "İki farklı kaynak seç.");
  // The largest cost that fits is given whole.
  const ConvoyCostResult largest = ConvoyRules::Cost(Max, 1, 1);
  ASSERT_TRUE(largest.ok);
  EXPECT_EQ(largest.Cost, Max);
  // Max / 4 x 9 is past the 64-bit range but well within 96 bits, and dividing by 3 brings it
  // back. This would fail if the product were taken in int64_t.
  const ConvoyCostResult wide = ConvoyRules::Cost(Max / 4, 9, 3);
  ASSERT_TRUE(wide.ok);
  EXPECT_EQ(wide.Cost, Max / 4 * 3);
}

TEST(ConvoyRulesTest, SupplyRisesWithTheVisitToTheSixth) {
  struct Case {
    int32_t visit;
    const char* share;
  };
  // The steps clamp at both ends: visits up to 1 give 0 steps, and visits from 6 on give 5, so
  // 0.65 x 1.25 = 0.8125. The extreme values guard the subtraction of 1 against 32-bit overflow.
  const Case cases[] = {{Min32(), "0.65"}, {-1, "0.65"},  {0, "0.65"},        {1, "0.65"},
                        {2, "0.6825"},     {3, "0.7150"}, {4, "0.7475"},      {5, "0.78"},
                        {6, "0.8125"},     {7, "0.8125"}, {Max32(), "0.8125"}};
  for (const Case& c : cases) EXPECT_EQ(ConvoyRules::Supply(c.visit), D(c.share)) << c.visit;
  // Equality ignores trailing zeros, so the text is checked separately: two factors with two
  // decimals each give a product with four.
  EXPECT_EQ(ConvoyRules::Supply(3).ToString(), "0.7150");
}

TEST(ConvoyRulesTest, TheGateAsksForSignalsFirstThenThirtyDaysOfMembership) {
  struct Case {
    int32_t signals;
    int64_t joined;
    int64_t now;
    const char* refusal;  // nullptr: allowed
  };
  // The second row fails both conditions and must name the Signals. The two rows around 30 days
  // differ by one second, and the shorter membership is refused.
  const Case cases[] = {
      {2, T - 40 * Day, T, "3 bağlı Sinyal gerekiyor."},
      {0, 0, T, "3 bağlı Sinyal gerekiyor."},
      {3, 0, T, "Aynı Birlikte kesintisiz 30 gün üyelik gerekiyor."},
      {3, -5, T, "Aynı Birlikte kesintisiz 30 gün üyelik gerekiyor."},
      {3, T - 30 * Day + 1, T, "Aynı Birlikte kesintisiz 30 gün üyelik gerekiyor."},
      {3, T - 30 * Day, T, nullptr},
      {7, 1, Max, nullptr},
      // A clock far behind the join time cannot wrap into a long membership.
      {3, Max, Min, "Aynı Birlikte kesintisiz 30 gün üyelik gerekiyor."},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> refusal = ConvoyRules::Gate(c.signals, c.joined, c.now);
    if (c.refusal == nullptr) {
      EXPECT_FALSE(refusal.has_value()) << c.signals << " " << c.joined;
    } else {
      EXPECT_EQ(refusal.value_or("allowed"), c.refusal) << c.signals << " " << c.joined;
    }
  }
}

// The default streak of 4 makes a continued run come out as 5, which cannot be confused with the
// results 0 for closed access and 1 for a restart.
ConvoyRoute Route(std::vector<ConvoyAccess> access, int32_t streak = 4) {
  ConvoyRoute route;
  route.Alliance = "a";
  route.Streak = streak;
  route.Access = std::move(access);
  return route;
}

TEST(ConvoyRulesTest, TheVisitStreakRestartsAfterAClosureInThePastWeek) {
  struct Case {
    const char* name;
    ConvoyRoute route;
    int64_t at;
    int32_t streak;
  };
  // The week's window includes both ends: a closure exactly 7 days old still restarts the streak,
  // one 8 days old does not. In the last row the window's start would fall below the 64-bit range
  // and is held at Min, so the closure at Min is counted and the result is 1.
  const Case cases[] = {
      {"no access at all", Route({}), T, 0},
      {"access only later", Route({{T + 1, true}}), T, 0},
      {"closed last", Route({{T - 20 * Day, true}, {T - Day, false}}), T, 0},
      {"open, closed 3 days ago, open again", Route({{T - 20 * Day, true}, {T - 3 * Day, false}, {T - Day, true}}), T,
       1},
      {"open, closed 8 days ago, open again",
       Route({{T - 20 * Day, true}, {T - 8 * Day, false}, {T - 7 * Day - 1, true}}), T, 5},
      {"closed exactly a week ago", Route({{T - 20 * Day, true}, {T - 7 * Day, false}, {T - Day, true}}), T, 1},
      {"a later closure does not count yet", Route({{T - 20 * Day, true}, {T + Day, false}}), T, 5},
      {"the list's order, not the times", Route({{T - Day, true}, {T - 2 * Day, false}}), T, 0},
      {"a streak at its end stays there", Route({{T - 20 * Day, true}}, std::numeric_limits<int32_t>::max()), T,
       std::numeric_limits<int32_t>::max()},
      {"near the start of time", Route({{Min, false}, {Min + 1, true}}), Min + 2, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvoyRules::VisitStreak(c.route, c.at), c.streak) << c.name;
}

// A network where `alliance` holds, from its headquarters in sector 0, the nearest sectors until
// it has at least `signals` connected Signals; `other` owns a sector without a headquarters.
FrontierNetwork NetworkWith(const std::string& alliance, int32_t signals, const std::string& other) {
  Core::FrontierNetworkState state;
  Core::FrontierHeadquarters hq;
  hq.Alliance = alliance;
  hq.Root = 0;
  for (const FrontierSite& site : FrontierLayout::Shared().Sites())
    if (site.Kind == "hq-site" && site.Sector == 0) hq.SiteId = site.Id;
  hq.Work = FrontierNetwork::CompleteWork;
  // Started two hours and completed an hour and a half before T, with the capture deadline still
  // ahead of T.
  hq.StartedAt = T - 7'200;
  hq.CompletedAt = T - 5'400;
  hq.FirstCaptureDeadline = hq.CompletedAt + Day;
  hq.Established = true;
  state.Headquarters.push_back(hq);
  std::vector<int32_t> signalsIn(64, 0);
  for (const FrontierSite& site : FrontierLayout::Shared().Sites())
    if (site.Kind == "signal") ++signalsIn[static_cast<std::size_t>(site.Sector)];
  std::set<int32_t> held;
  // A queue taken from the front visits sectors in order of their steps from sector 0, so the held
  // area stays connected to the headquarters.
  std::deque<int32_t> next{0};
  int32_t found = 0;
  // Sectors are taken whole, so the count may pass the number asked for. It may also fall short if
  // the queue runs out, which is why the tests assert the resulting Signals.
  while (!next.empty() && found < signals) {
    const int32_t sector = next.front();
    next.pop_front();
    // Several held neighbours can queue the same sector before it is taken. Without this check its
    // Signals would be counted once per copy and the search would stop too early.
    if (!held.insert(sector).second) continue;
    found += signalsIn[static_cast<std::size_t>(sector)];
    for (int32_t neighbour = 0; neighbour < 64; ++neighbour)
      if (FrontierLayout::Adjacent(sector, neighbour) && !held.contains(neighbour)) next.push_back(neighbour);
  }
  for (const int32_t sector : held) state.Sectors[static_cast<std::size_t>(sector)].Owner = alliance;
  // Gives the other alliance the highest-numbered sector that is still free, then stops, so it
  // gets at most one.
  for (int32_t sector = 63; sector >= 0; --sector) {
    if (held.contains(sector)) continue;
    state.Sectors[static_cast<std::size_t>(sector)].Owner = other;
    break;
  }
  state.SettledAt = T;
  FrontierNetwork network(FrontierLayout::Shared(), std::move(state));
  network.Refresh(T);
  return network;
}

TEST(ConvoyRulesTest, ObserveStartsRoutesAndRecordsOnlyChangesOfAccess) {
  const FrontierNetwork strong = NetworkWith("alpha", 3, "beta");
  // Checks the fixture before the rule: the layout decides how many Signals each alliance really
  // has, and the expectations below mean nothing unless they fall on either side of three.
  ASSERT_GE(strong.Signals("alpha"), 3);
  ASSERT_LT(strong.Signals("beta"), 3);
  Core::FirstOccurrenceMap<ConvoyRoute> routes;
  ConvoyRules::Observe(routes, strong, T);
  // Only the alliance with three Signals gets a route, its first visit a week on.
  ASSERT_EQ(routes.size(), 1u);
  const ConvoyRoute& alpha = routes.at("alpha");
  EXPECT_EQ(alpha.Alliance, "alpha");
  EXPECT_EQ(alpha.FirstAt, T);
  EXPECT_EQ(alpha.NextAt, T + ConvoyRules::Week);
  ASSERT_EQ(alpha.Access.size(), 1u);
  EXPECT_TRUE(alpha.Access[0].Open);
  EXPECT_EQ(alpha.Access[0].At, T);

  // Nothing changed: no entry.
  ConvoyRules::Observe(routes, strong, T + Day);
  EXPECT_EQ(routes.at("alpha").Access.size(), 1u);

  // Access lost, then regained: one entry each, and the route keeps its start.
  const FrontierNetwork weak = NetworkWith("alpha", 1, "beta");
  ASSERT_LT(weak.Signals("alpha"), 3);
  ConvoyRules::Observe(routes, weak, T + 2 * Day);
  // The second weak observation repeats the closed state and must add nothing, which is why three
  // entries are expected after four days and not four.
  ConvoyRules::Observe(routes, weak, T + 3 * Day);
  ConvoyRules::Observe(routes, strong, T + 4 * Day);
  const ConvoyRoute& again = routes.at("alpha");
  ASSERT_EQ(again.Access.size(), 3u);
  EXPECT_FALSE(again.Access[1].Open);
  EXPECT_EQ(again.Access[1].At, T + 2 * Day);
  EXPECT_TRUE(again.Access[2].Open);
  EXPECT_EQ(again.FirstAt, T);
  EXPECT_EQ(routes.size(), 1u);
  // Access is open again since day 4, yet the closure on day 2 lies within the week before day 5,
  // so the streak restarts at 1.
  EXPECT_EQ(ConvoyRules::VisitStreak(again, T + 5 * Day), 1);

  // A route that no sector names any more is still observed, closed once; an empty owner is no
  // alliance.
  ConvoyRoute gone;
  gone.Alliance = "gamma";
  // The history ends open, so the missing Signals count as a change and append a closed entry.
  gone.Access.push_back({T - Day, true});
  routes.insert_or_assign("gamma", gone);
  ConvoyRoute nameless;
  // Observe skips the empty id while collecting, so this route stays in the map but its access
  // list is left untouched.
  routes.insert_or_assign("", nameless);
  ConvoyRules::Observe(routes, strong, T + 6 * Day);
  ASSERT_EQ(routes.at("gamma").Access.size(), 2u);
  EXPECT_FALSE(routes.at("gamma").Access[1].Open);
  EXPECT_TRUE(routes.at("").Access.empty());
}

TEST(ConvoyRulesTest, ARouteStartedAtTheEndOfTimeVisitsThere) {
  const FrontierNetwork strong = NetworkWith("alpha", 3, "beta");
  Core::FirstOccurrenceMap<ConvoyRoute> routes;
  // Ten seconds before the limit, adding a week would overflow; the next visit is held at Max
  // instead.
  ConvoyRules::Observe(routes, strong, Max - 10);
  EXPECT_EQ(routes.at("alpha").NextAt, Max);
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
