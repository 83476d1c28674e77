/*
 * Exercises HarvestRules on hand-built fields: Arrive lists a fleet, Settle, Recall, Observe or
 * Close move time on, and VisitOf and Marker read the outcome. All state lives in the
 * HarvestField, so tests start from a fresh Field() and copy it where a call must prove to change
 * nothing. Settled time may not run backwards, so the order of the calls matters. Rates are per
 * hour: 3'600 means one unit a second, which makes the expected cargo equal to the seconds
 * gathered. The later tests turn to PerHour, to overlapping footprints and to what ReadLedger
 * refuses.
 */
#include "frontier/harvest_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/argument_error.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "frontier/frontier_colony_rules.h"

namespace QuarnHalvane::Frontier {
namespace {

using Core::HarvestField;
using Core::HarvestLedger;
using Core::HarvestShare;
using Core::HarvestVisit;
using Engine::Decimal;

// Times are written as offsets from this second, so a case shows its duration: T + 86'400 is one
// day after the founding.
constexpr int64_t T = 1'700'000'000;

std::string Player(int i) { return "p" + std::to_string(i); }
std::string Fleet(int i) { return "f" + std::to_string(i); }

// A field founded at T with a share of `quota` for players p0..p(members - 1).
HarvestField Field(int members = 50, int64_t quota = 1'000'000) {
  HarvestField field;
  field.Id = "harvest-1";
  field.Alliance = "alpha";
  field.Resource = "Metal";
  field.Sector = 3;
  field.X = 430;
  field.Y = 60;
  field.Level = 5;
  field.CreatedAt = T;
  // Settlement counts from SettledAt, so a new field starts with nothing to catch up on at T.
  field.SettledAt = T;
  field.ExpiresAt = T + HarvestRules::Lifetime;
  // The third value is the quota and the fourth the amount extracted, so every share starts
  // unused.
  for (int i = 0; i < members; ++i) field.Shares[Player(i)] = HarvestShare{12, 4, quota, 0};
  return field;
}

// Returns a reference into field.Visits, so look the visit up again after a call that may add to
// the list. A missing fleet throws, which fails the test at once instead of comparing some other
// visit.
const HarvestVisit& VisitOf(const HarvestField& field, const std::string& fleet) {
  for (const HarvestVisit& visit : field.Visits) {
    if (visit.Fleet == fleet) return visit;
  }
  throw std::runtime_error("no visit of " + fleet);
}

// Cases that break two rules show which refusal wins: closed beats paused, and paused beats a
// missing share, as the paused case asks for a stranger. The end is exclusive: T + 86'399 is still
// allowed, T + 86'400 is not.
TEST(HarvestRulesTest, CanVisitRefusesInOrder) {
  struct Case {
    const char* name;
    std::function<void(HarvestField&)> edit;
    std::string owner;
    int64_t now;
    std::optional<std::string> refusal;
  } cases[] = {
      {"closed", [](HarvestField& f) { f.Closed = f.Paused = true; }, "p0", T, "Hasat sahası sona erdi."},
      {"expired", {}, "p0", T + 86'400, "Hasat sahası sona erdi."},
      {"paused", [](HarvestField& f) { f.Paused = true; }, "stranger", T, "Hasat sahasının HQ bağlantısı yok."},
      {"no share", {}, "stranger", T, "Bu kuruluşta kişisel payın yok; sonraki kuruluşu bekle."},
      {"share used", [](HarvestField& f) { f.Shares["p0"].Extracted = f.Shares["p0"].Quota; }, "p0", T,
       "Bu sahadaki kişisel payın tükendi."},
      {"allowed", {}, "p0", T + 86'399, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HarvestField field = Field();
    // Cases written with {} hold an empty std::function, and calling one would throw
    // std::bad_function_call.
    if (c.edit) c.edit(field);
    EXPECT_EQ(HarvestRules::CanVisit(&field, c.owner, c.now), c.refusal);
  }
  // A null field gets the same answer as one that has ended.
  EXPECT_EQ(HarvestRules::CanVisit(nullptr, "p0", T), "Hasat sahası sona erdi.");
}

TEST(HarvestRulesTest, ArriveQueuesOnceAndOneFleetPerPlayer) {
  HarvestField field = Field();
  EXPECT_EQ(HarvestRules::Arrive(field, "f0", "p0", T, 100, Decimal(3'600)), std::nullopt);
  EXPECT_EQ(VisitOf(field, "f0").Phase, "gathering");
  EXPECT_EQ(VisitOf(field, "f0").Sequence, 1);
  // There is plenty of room, so it is only f0, still gathering for p0, that keeps f1 out.
  EXPECT_EQ(HarvestRules::Arrive(field, "f1", "p0", T, 100, Decimal(3'600)), "Bu sahada zaten bir filon var.");
  EXPECT_EQ(HarvestRules::Arrive(field, "f1", "p1", T, 0, Decimal(3'600)), "Toplama kapasitesi ve hızı gerekiyor.");
  EXPECT_EQ(HarvestRules::Arrive(field, "f1", "p1", T, 10, Decimal(0)), "Toplama kapasitesi ve hızı gerekiyor.");
  // Three refusals later the list still holds f0 alone: a refused arrival leaves no visit behind.
  EXPECT_EQ(field.Visits.size(), 1u);

  // Once the first fleet returns, the player may send another.
  HarvestRules::Recall(field, "f0", T + 5, "recalled");
  EXPECT_EQ(HarvestRules::Arrive(field, "f1", "p0", T + 5, 100, Decimal(3'600)), std::nullopt);
  // The returned visit of f0 stays listed, and the refused attempts used up no number, so f1 gets
  // 2.
  EXPECT_EQ(VisitOf(field, "f1").Sequence, 2);

  // A fleet already listed is done, whatever the field's state.
  HarvestRules::Close(field, T + 6, "closed");
  const HarvestField closed = field;
  // T + 3 lies before the settled time, and in the next call p9 never owned f0. Both still succeed
  // without a change, because a fleet already listed is recognised by its name before time, owner
  // or closing are looked at. Repeating an arrival is therefore harmless.
  EXPECT_EQ(HarvestRules::Arrive(field, "f1", "p0", T + 3, 100, Decimal(3'600)), std::nullopt);
  EXPECT_EQ(HarvestRules::Arrive(field, "f0", "p9", T + 7, 100, Decimal(3'600)), std::nullopt);
  EXPECT_EQ(field, closed);
  EXPECT_EQ(HarvestRules::Arrive(field, "f2", "p2", T + 7, 100, Decimal(3'600)), "Hasat sahası sona erdi.");
}

TEST(HarvestRulesTest, ThirtyPlacesThenTheQueueInArrivalOrder) {
  // Thirty-two fleets of different players exceed the thirty places by two. Holds and quotas of
  // 1'000'000 are far too large to fill within this test, so a place comes free only through the
  // recall.
  HarvestField field = Field();
  for (int i = 0; i < 32; ++i) {
    ASSERT_EQ(HarvestRules::Arrive(field, Fleet(i), Player(i), T, 1'000'000, Decimal(3'600)), std::nullopt);
  }
  EXPECT_EQ(HarvestRules::Marker(field).Gathering, 30);
  EXPECT_EQ(HarvestRules::Marker(field).Waiting, 2);
  EXPECT_EQ(VisitOf(field, Fleet(30)).Phase, "waiting");

  // Fleet 4 has gathered one unit a second for 100 seconds. Its place goes to fleet 30, the first
  // in the queue, while 31 keeps waiting.
  HarvestRules::Recall(field, Fleet(4), T + 100, "home");
  EXPECT_EQ(VisitOf(field, Fleet(4)).Cargo, 100);
  EXPECT_EQ(VisitOf(field, Fleet(4)).Reason, "home");
  EXPECT_EQ(VisitOf(field, Fleet(30)).Phase, "gathering");
  EXPECT_EQ(VisitOf(field, Fleet(31)).Phase, "waiting");
  HarvestRules::Settle(field, T + 160);
  EXPECT_EQ(VisitOf(field, Fleet(30)).Cargo, 60);  // from the moment its place came free
  EXPECT_EQ(VisitOf(field, Fleet(31)).Cargo, 0);
  EXPECT_EQ(VisitOf(field, Fleet(0)).Cargo, 160);
}

TEST(HarvestRulesTest, FractionsCarryBetweenSettlements) {
  HarvestField field = Field();
  // 1'800 an hour is half a unit a second. If the remainder were dropped at each settlement,
  // settling every second would never yield a unit. Carried over, it gives 3 units after 6
  // seconds, and after 7 still 3 with 0.5 left in Fraction.
  ASSERT_EQ(HarvestRules::Arrive(field, "f0", "p0", T, 1'000, Decimal(1'800)), std::nullopt);
  for (int64_t second = 1; second <= 6; ++second) {
    HarvestRules::Settle(field, T + second);
    EXPECT_EQ(VisitOf(field, "f0").Cargo, second / 2) << second;
  }
  // The share is charged in whole units, in step with the cargo.
  EXPECT_EQ(field.Shares["p0"].Extracted, 3);
  HarvestRules::Settle(field, T + 7);
  EXPECT_EQ(VisitOf(field, "f0").Fraction.ToString(), "0.5");
}

TEST(HarvestRulesTest, AVisitEndsAtTheSecondItsHoldOrShareFills) {
  struct Case {
    const char* name;
    int64_t capacity;
    int64_t quota;
    int64_t perHour;
    int64_t endsAt;
    int64_t cargo;
  } cases[] = {
      {"hold", 10, 1'000, 3'600, T + 10, 10},
      {"share", 1'000, 7, 3'600, T + 7, 7},
      {"hold at half a unit", 10, 1'000, 1'800, T + 20, 10},
      // A third is cut at 28 decimals, so thirty of them fall just short of ten units.
      {"hold at a third of a unit", 10, 1'000, 1'200, T + 31, 10},
      {"slower than a unit", 1, 1'000, 360, T + 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HarvestField field = Field(40, c.quota);
    ASSERT_EQ(HarvestRules::Arrive(field, "f0", "p0", T, c.capacity, Decimal(c.perHour)), std::nullopt);
    // The forecast has to name the same second that the settlement below then uses as EndedAt.
    EXPECT_EQ(HarvestRules::NextAt(field), c.endsAt);
    // One settlement reaches far past the end of the visit. EndedAt must still be the second of
    // filling, while SettledAt goes on to the time asked for.
    HarvestRules::Settle(field, T + 1'000);
    const HarvestVisit& visit = VisitOf(field, "f0");
    EXPECT_EQ(visit.Phase, "returning");
    EXPECT_EQ(visit.EndedAt, c.endsAt);
    EXPECT_EQ(visit.Cargo, c.cargo);
    EXPECT_EQ(visit.Reason, "Kişisel pay veya taşıma kapasitesi doldu.");
    // Whatever exceeds the limit is dropped with the visit: 31 seconds at a third of a unit make
    // about 10.33, of which 10 are kept and no fraction remains.
    EXPECT_TRUE(visit.Fraction.IsZero());
    EXPECT_EQ(field.SettledAt, T + 1'000);
  }
}

TEST(HarvestRulesTest, TheFieldClosesAfterADayOrWhenItsSectorIsLost) {
  HarvestField field = Field();
  // A day at one unit a second makes 86'400 units, less than both the hold and the quota of
  // 1'000'000, so only the end of the field can finish this visit.
  ASSERT_EQ(HarvestRules::Arrive(field, "f0", "p0", T, 1'000'000'000, Decimal(3'600)), std::nullopt);
  HarvestRules::Settle(field, T + 86'400);
  EXPECT_TRUE(field.Closed);
  EXPECT_EQ(field.CloseReason, "Hasat sahasının 24 saatlik süresi doldu.");
  EXPECT_EQ(VisitOf(field, "f0").Reason, "Hasat sahasının 24 saatlik süresi doldu.");
  EXPECT_EQ(VisitOf(field, "f0").EndedAt, T + 86'400);
  EXPECT_EQ(VisitOf(field, "f0").Cargo, 86'400);
  // T + 1 lies within the lifetime, so it is the Closed flag that makes the field inactive here.
  EXPECT_FALSE(HarvestRules::Active(field, T + 1));
  // A closed field has nothing left to happen, which NextAt reports as the largest int64_t.
  EXPECT_EQ(HarvestRules::NextAt(field), std::numeric_limits<int64_t>::max());

  HarvestField lost = Field();
  ASSERT_EQ(HarvestRules::Arrive(lost, "f0", "p0", T, 1'000, Decimal(3'600)), std::nullopt);
  // The third argument says whether the sector is still held, the fourth whether the HQ link
  // stands. Losing the sector closes the field, but first the five seconds up to T + 5 are
  // credited to the fleet.
  HarvestRules::Observe(lost, T + 5, false, true);
  EXPECT_TRUE(lost.Closed);
  EXPECT_EQ(lost.CloseReason, "Sektör sahipliği değişti; hasat sahası kapandı.");
  EXPECT_EQ(VisitOf(lost, "f0").Cargo, 5);
  EXPECT_TRUE(HarvestRules::Active(Field(), T + 86'399));
}

TEST(HarvestRulesTest, ACutOffFieldSendsEveryoneHomeAndPromotesNobody) {
  HarvestField field = Field();
  // Thirty-one fleets put exactly one in the queue. It shows that a pause sends the waiting fleet
  // home too, with cargo 0, instead of giving it one of the places that come free at that moment.
  for (int i = 0; i < 31; ++i) {
    ASSERT_EQ(HarvestRules::Arrive(field, Fleet(i), Player(i), T, 1'000, Decimal(3'600)), std::nullopt);
  }
  HarvestRules::Observe(field, T + 20, true, false);
  EXPECT_TRUE(field.Paused);
  EXPECT_FALSE(field.Closed);
  for (const HarvestVisit& visit : field.Visits) {
    EXPECT_EQ(visit.Phase, "returning");
    EXPECT_EQ(visit.Reason, "HQ bağlantısı koptu; mevcut yükle dönülüyor.");
    EXPECT_EQ(visit.EndedAt, T + 20);
  }
  EXPECT_EQ(VisitOf(field, Fleet(0)).Cargo, 20);
  EXPECT_EQ(VisitOf(field, Fleet(30)).Cargo, 0);
  // p40 has a share and no visit here, so the pause is the only ground for this refusal.
  EXPECT_EQ(HarvestRules::Arrive(field, "late", "p40", T + 21, 10, Decimal(3'600)),
            "Hasat sahasının HQ bağlantısı yok.");
  const auto marker = HarvestRules::Marker(field);
  EXPECT_EQ(marker.Gathering, 0);
  EXPECT_EQ(marker.Waiting, 0);
  EXPECT_TRUE(marker.Paused);

  // A pause, unlike a closing, is lifted by the next Observe that finds the link standing, and the
  // same fleet is then let in.
  HarvestRules::Observe(field, T + 30, true, true);
  EXPECT_FALSE(field.Paused);
  EXPECT_EQ(HarvestRules::Arrive(field, "late", "p40", T + 31, 10, Decimal(3'600)), std::nullopt);
  EXPECT_EQ(VisitOf(field, "late").Phase, "gathering");
}

TEST(HarvestRulesTest, MarkerIsThePublicFormOfTheField) {
  HarvestField field = Field();
  for (int i = 0; i < 33; ++i) {
    ASSERT_EQ(HarvestRules::Arrive(field, Fleet(i), Player(i), T, 1'000, Decimal(3'600)), std::nullopt);
  }
  // Of 33 fleets 30 gather and 3 wait. The recall sends one home and promotes one, which leaves 30
  // and 2: the returning visit is counted in neither figure.
  HarvestRules::Recall(field, Fleet(1), T + 1, "home");
  const auto marker = HarvestRules::Marker(field);
  EXPECT_EQ(marker.Id, "harvest-1");
  EXPECT_EQ(marker.Alliance, "alpha");
  EXPECT_EQ(marker.Resource, "Metal");
  EXPECT_EQ(marker.Sector, 3);
  EXPECT_EQ(marker.X, 430);
  EXPECT_EQ(marker.Y, 60);
  EXPECT_EQ(marker.Level, 5);
  EXPECT_EQ(marker.ExpiresAt, T + 86'400);
  EXPECT_EQ(marker.Gathering, 30);
  EXPECT_EQ(marker.Waiting, 2);
}

TEST(HarvestRulesTest, SettlingBackwardsIsRefusedAndChangesNothing) {
  HarvestField field = Field();
  // Arriving settles the field as well, so SettledAt is now T + 10 and a settlement at T + 9 would
  // run backwards.
  ASSERT_EQ(HarvestRules::Arrive(field, "f0", "p0", T + 10, 1'000, Decimal(3'600)), std::nullopt);
  const HarvestField before = field;
  try {
    HarvestRules::Settle(field, T + 9);
    FAIL() << "settled backwards";
  } catch (const Engine::InvalidOperationError& error) {
    EXPECT_STREQ(error.what(), "Hasat zamanı geriye gidemez.");
  }
  // Recall is bound by the same rule and has to throw before it touches the visit, or the
  // comparison below would fail.
  EXPECT_THROW(HarvestRules::Recall(field, "f0", T, "home"), Engine::InvalidOperationError);
  EXPECT_EQ(field, before);
}

TEST(HarvestRulesTest, AFieldReadPastItsEndClosesWhereItStands) {
  HarvestField field = Field();
  ASSERT_EQ(HarvestRules::Arrive(field, "f0", "p0", T, 1'000, Decimal(3'600)), std::nullopt);
  // Puts the settled time 500 seconds beyond the end while the field is still open. It must then
  // close at that settled time, T + 86'900, neither back at ExpiresAt nor at the T + 87'000 asked
  // for. No second of the lifetime is left to settle, so cargo and share stay at 0.
  field.SettledAt = field.ExpiresAt + 500;
  HarvestRules::Settle(field, field.SettledAt + 100);
  EXPECT_TRUE(field.Closed);
  EXPECT_EQ(field.CloseReason, "Hasat sahasının 24 saatlik süresi doldu.");
  EXPECT_EQ(VisitOf(field, "f0").EndedAt, T + 86'900);
  EXPECT_EQ(VisitOf(field, "f0").Cargo, 0);
  EXPECT_EQ(field.Shares["p0"].Extracted, 0);
  EXPECT_EQ(field.SettledAt, T + 86'900);
}

TEST(HarvestRulesTest, VisitsThatCanTakeNothingEndAtTheNextStep) {
  HarvestField field = Field();
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(HarvestRules::Arrive(field, Fleet(i), Player(i), T, 1'000, Decimal(3'600)), std::nullopt);
  }
  // Breaks three visits behind the back of the rules, each in its own way: no share, a negative
  // rate, and a hold that is full while still gathering. Visits stand in arrival order, so an
  // index here equals the fleet number, and fleet 3 is left intact for comparison.
  field.Shares.erase(Player(0));
  field.Visits[1].PerSecond = Decimal(-1);
  field.Visits[2].Cargo = 1'000;
  // The broken visits have no filling time of their own, so they end with the step, at T + 50.
  // They must neither throw nor keep fleet 3 from gathering its 50 units.
  ASSERT_NO_THROW(HarvestRules::Settle(field, T + 50));
  struct Expected {
    int index;
    const char* reason;
  } expected[] = {
      {0, "Bu kuruluşta kişisel payın yok; sonraki kuruluşu bekle."},
      {1, "Toplama kapasitesi ve hızı gerekiyor."},
      {2, "Kişisel pay veya taşıma kapasitesi doldu."},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.index);
    const HarvestVisit& visit = field.Visits[static_cast<std::size_t>(e.index)];
    EXPECT_EQ(visit.Phase, "returning");
    EXPECT_EQ(visit.Reason, e.reason);
    EXPECT_EQ(visit.EndedAt, T + 50);
  }
  EXPECT_EQ(field.Visits[1].Cargo, 0);
  EXPECT_EQ(field.Visits[2].Cargo, 1'000);
  EXPECT_EQ(field.Visits[3].Cargo, 50);
  // The 1'000 units were written in by hand and not gathered, so the share must not be charged for
  // them.
  EXPECT_EQ(field.Shares[Player(2)].Extracted, 0);
}

TEST(HarvestRulesTest, AbsurdRatesTakeTheirBounds) {
  // With quota and hold both at the largest int64_t, the f0 visit can be stopped only by the
  // limits of the number type.
  HarvestField field = Field(40, std::numeric_limits<int64_t>::max());
  ASSERT_EQ(HarvestRules::Arrive(field, "f0", "p0", T, std::numeric_limits<int64_t>::max(), Decimal::MaxValue()),
            std::nullopt);
  // The opposite extreme: a rate so small that 100 seconds bring no whole unit. The visit must go
  // on gathering rather than count as full or as having no rate.
  ASSERT_EQ(HarvestRules::Arrive(field, "f1", "p1", T, 1'000, Decimal::FromScaled(36, 26)), std::nullopt);
  ASSERT_NO_THROW(HarvestRules::Settle(field, T + 100));
  EXPECT_EQ(VisitOf(field, "f0").Cargo, std::numeric_limits<int64_t>::max());
  // Even the largest rate takes one whole second to fill the hold, so a visit does not end at the
  // moment it began.
  EXPECT_EQ(VisitOf(field, "f0").EndedAt, T + 1);
  EXPECT_EQ(VisitOf(field, "f1").Phase, "gathering");
  EXPECT_EQ(VisitOf(field, "f1").Cargo, 0);
  EXPECT_EQ(field.SettledAt, T + 100);
}

// Thirty fleets gathering and ten queued, with holds and shares that fill at odd seconds, some
// before the field ends: one long settlement must land on the very same digits as settling
// every second.
TEST(HarvestRulesTest, OneLongSettleEqualsSettlingEverySecond) {
  HarvestField start = Field(40, 0);
  for (int i = 0; i < 40; ++i) {
    start.Shares[Player(i)].Quota = 20'000 + 7'919 * i;
    const int64_t hold = 5'000 + 3'001 * i;
    // Rates vary so that fractions have to be carried. Fleet 0 gathers 360 an hour, or 0.1 a
    // second, and fills its hold of 5'000 after 50'000 seconds, well before the day is over.
    const Decimal perHour = Decimal(360 * (i % 9 + 1)) + Decimal::FromScaled(36 * (i % 5), 2);
    // Arrivals lie a second apart and each one settles the field, so start is already settled up
    // to T + 39 when the two runs branch off.
    ASSERT_EQ(HarvestRules::Arrive(start, Fleet(i), Player(i), T + i, hold, perHour), std::nullopt);
  }
  ASSERT_EQ(HarvestRules::Marker(start).Waiting, 10);

  HarvestField once = start;
  HarvestRules::Settle(once, T + 86'400);
  HarvestField stepped = start;
  for (int64_t at = start.SettledAt + 1; at <= T + 86'400; ++at) HarvestRules::Settle(stepped, at);

  EXPECT_EQ(once, stepped);
  // The text is compared as well, which also pins how the carried fractions are written out.
  EXPECT_EQ(Engine::Json::ToJsonText(once, Engine::Json::Profile::Server),
            Engine::Json::ToJsonText(stepped, Engine::Json::Profile::Server));
  // The queue moved: every fleet gathered, and some ended full before the field closed.
  int full = 0;
  for (const HarvestVisit& visit : once.Visits) {
    EXPECT_GT(visit.Cargo, 0) << visit.Fleet;
    if (visit.Reason == HarvestRules::FullText) ++full;
  }
  // Ten fleets began in the queue and each of them gathered something, so at least ten places came
  // free before the end. Nobody is recalled here, so only full visits can have freed them.
  EXPECT_GE(full, 10);
  EXPECT_TRUE(once.Closed);
}

// The expected figures follow quota / 4, times tonnage / reference capped at 1, times the
// multiplier: 4'000 at 250 of 500 gives 1'000 * 0.5 = 500. Negative or NaN tonnage and a negative
// multiplier yield 0. A reference below 1 counts as 1, so 0.5 against 0 also gives 500.
TEST(HarvestRulesTest, PerHourIsAQuarterOfTheQuotaAtFullTonnage) {
  struct Case {
    const char* name;
    int64_t quota;
    double tonnage;
    double reference;
    double multiplier;
    const char* perHour;
  } cases[] = {
      {"full tonnage", 4'000, 500, 500, 1, "1000"},
      {"half tonnage", 4'000, 250, 500, 1, "500.0"},
      {"above the reference", 4'000, 900, 500, 1, "1000"},
      {"boosted", 4'000, 500, 500, 1.25, "1250.00"},
      {"a third, through a double of 15 digits", 3, 1, 3, 1, "0.24999999999999975"},
      {"no tonnage", 4'000, -5, 500, 1, "0"},
      {"no multiplier", 4'000, 500, 500, -2, "0"},
      {"reference below one", 4'000, 0.5, 0, 1, "500.0"},
      {"NaN tonnage", 4'000, std::nan(""), 500, 1, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HarvestRules::PerHour(c.quota, c.tonnage, c.reference, c.multiplier), Decimal::Parse(c.perHour).value);
  }
  EXPECT_EQ(HarvestRules::PerHour(4'000, 500, 500, 1).ToString(), "1000");
  // The text shows the scale that the calculation leaves behind: one decimal here, none at full
  // tonnage.
  EXPECT_EQ(HarvestRules::PerHour(4'000, 250, 500, 1).ToString(), "500.0");
  // An infinite multiplier has no Decimal counterpart and is held at the largest value instead of
  // failing.
  EXPECT_EQ(HarvestRules::PerHour(4'000, 500, 500, std::numeric_limits<double>::infinity()), Decimal::MaxValue());
}

// Two squares overlap when their centres are closer than the sum of their half extents on both
// axes; touching edges do not count. Against size 3 the field's limit is 4, against size 5 it is
// 5, so the field itself measures 5. The colony cases fit the Reserve of 6: (6 + 4) / 2 = 5 and (6
// + 6) / 2 = 6.
TEST(HarvestRulesTest, FootprintsOverlapStrictlyWithinTheirHalfExtents) {
  const HarvestField field = Field();  // at (430, 60)
  struct Case {
    const char* name;
    std::function<bool()> overlaps;
    bool expected;
  } cases[] = {
      {"field, inside", [&] { return HarvestRules::Overlaps(field, 433.9, 63.9, 3); }, true},
      {"field, at the edge", [&] { return HarvestRules::Overlaps(field, 434, 60, 3); }, false},
      {"field, one axis only", [&] { return HarvestRules::Overlaps(field, 430, 64, 3); }, false},
      {"field against a colossal", [&] { return HarvestRules::Overlaps(field, 425.1, 60, 5); }, true},
      {"colony, inside", [] { return FrontierColonyRules::Overlaps(100, 100, 104.9, 95.1, 4); }, true},
      {"colony, at the edge", [] { return FrontierColonyRules::Overlaps(100, 100, 105, 100, 4); }, false},
      {"colony against a colony", [] { return FrontierColonyRules::Overlaps(100, 100, 105.9, 100, 6); }, true},
      {"colony against a colony, apart", [] { return FrontierColonyRules::Overlaps(100, 100, 100, 106, 6); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.overlaps(), c.expected);
  }
  EXPECT_EQ(FrontierColonyRules::Footprint, 4);
  EXPECT_EQ(FrontierColonyRules::Reserve, 6);
}

// The edited numbers lie just one past their limits: sector 64 where 63 is the last, cargo 1'001
// in a hold of 1'000, and 1'000'001 extracted from a quota of 1'000'000.
TEST(HarvestRulesTest, ReadLedgerRefusesALedgerTheRulesCannotPlay) {
  using Edit = std::function<void(HarvestLedger&)>;
  struct Case {
    const char* name;
    Edit edit;
    std::string text;
    const char* reason;
  } cases[] = {
      {"sector 64", [](HarvestLedger& l) { l.Fields[0].Sector = 64; }, "", "field harvest-1 lies in sector 64"},
      {"unknown phase", [](HarvestLedger& l) { l.Fields[0].Visits[0].Phase = "resting"; }, "",
       "field harvest-1: visit of f0 is in unknown phase resting"},
      {"overfull hold", [](HarvestLedger& l) { l.Fields[0].Visits[0].Cargo = 1'001; }, "",
       "field harvest-1: visit of f0 holds more than its cargo room"},
      {"share overdrawn", [](HarvestLedger& l) { l.Fields[0].Shares["p1"].Extracted = 1'000'001; }, "",
       "field harvest-1: share of p1 is extracted beyond its quota"},
      {"closed as text", nullptr, R"({"Fields":[{"Closed":"yes"}]})",
       "Fields[0].Closed: expected a boolean, found a string"},
      {"not an object", nullptr, "7", "not a harvest ledger object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Json::Value json;
    // An empty text means that the case spoils a valid ledger through edit. Otherwise the text is
    // parsed as it stands, which reaches shapes that a HarvestLedger cannot hold, such as a Closed
    // that is a string.
    if (c.text.empty()) {
      HarvestLedger ledger;
      ledger.Fields.push_back(Field(2));
      ASSERT_EQ(HarvestRules::Arrive(ledger.Fields[0], "f0", "p0", T, 1'000, Decimal(3'600)), std::nullopt);
      c.edit(ledger);
      json = Engine::Json::ToJson(ledger, Engine::Json::Profile::Server);
    } else {
      json = Engine::Json::Parse(c.text).Value;
    }
    // The capture starts only after the set-up, so the counts below concern ReadLedger alone.
    Engine::LogCapture log;
    const HarvestLedgerRead read = HarvestRules::ReadLedger(json);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, c.reason);
    // A refusal hands back an empty ledger, not the parts that were read before the fault was
    // found.
    EXPECT_EQ(read.Ledger, HarvestLedger{});
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[HarvestRules] Refused a harvest ledger"), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
