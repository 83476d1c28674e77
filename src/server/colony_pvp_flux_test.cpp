#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/save/wallet_save_data.h"
#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_test_support.h"

namespace QuarnHalvane::Server {
namespace {

using namespace PvpTesting;

struct SettleCase {
  Core::FluxSaveData Before;
  int64_t Now;
  int64_t Day;
  Core::FluxSaveData After;
};

void PrintTo(const SettleCase& row, std::ostream* out) {
  *out << row.Before.Current << " at " << row.Before.LastRegenAt << " to " << row.Now;
}

class FluxSettle : public ::testing::TestWithParam<SettleCase> {};

TEST_P(FluxSettle, RegeneratesUpToTheCapAndKeepsAPartialTickPending) {
  const SettleCase& row = GetParam();
  Core::FluxSaveData flux = row.Before;
  ColonyPvpReconcile::Settle(flux, row.Now, row.Day);
  EXPECT_EQ(flux.Current, row.After.Current);
  EXPECT_EQ(flux.LastRegenAt, row.After.LastRegenAt);
  EXPECT_EQ(flux.PaidPacketsToday, row.After.PaidPacketsToday);
  EXPECT_EQ(flux.PaidPacketDayKey, row.After.PaidPacketDayKey);
}

INSTANTIATE_TEST_SUITE_P(Table, FluxSettle,
                         ::testing::Values(
                             // 498 over 1,000 s: capped, the clock at now.
                             SettleCase{{498, 10'000, 2, 0}, 11'000, 0, {500, 11'000, 2, 0}},
                             // 100 over 1,000 s: four points, 40 s left pending.
                             SettleCase{{100, 10'000, 2, 0}, 11'000, 0, {104, 10'960, 2, 0}},
                             // Above the cap nothing grows; the clock follows.
                             SettleCase{{700, 10'000, 0, 0}, 11'000, 0, {700, 11'000, 0, 0}},
                             // A new day clears the paid packets even when the clock is ahead.
                             SettleCase{{100, 20'000, 3, 4}, 11'000, 5, {100, 20'000, 0, 5}},
                             // A clock far in the past cannot wrap the tick count.
                             SettleCase{{0, INT64_MIN, 0, 0}, INT64_MAX, 0, {500, INT64_MAX, 0, 0}}));

std::string Flux(int current, int64_t at, int paid = 0, int64_t day = 0) {
  return "{\"Flux\": {\"Current\": " + std::to_string(current) + ", \"LastRegenAt\": " + std::to_string(at) +
         ", \"PaidPacketsToday\": " + std::to_string(paid) + ", \"PaidPacketDayKey\": " + std::to_string(day) + "}}";
}

TEST(ColonyPvpFlux, RegenerationAloneOnTheServerKeepsTheLocalFlux) {
  // The server only regenerated to 10,480; the phone spent 50 meanwhile.
  const MergeOutcome outcome = Merge(Flux(100, 10'000), Flux(52, 10'480), Flux(102, 10'480));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.TextAt("Flux"), R"({"Current":52,"LastRegenAt":10480,"PaidPacketsToday":0,"PaidPacketDayKey":0})");
}

TEST(ColonyPvpFlux, AServerSpendIsTakenWhenTheLocalFluxOnlyRegenerated) {
  const MergeOutcome outcome = Merge(Flux(100, 10'000), Flux(102, 10'480), Flux(60, 10'000));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  // Settled to 10,480: the server's 60 has gained two points.
  EXPECT_EQ(outcome.TextAt("Flux"), R"({"Current":62,"LastRegenAt":10480,"PaidPacketsToday":0,"PaidPacketDayKey":0})");
}

TEST(ColonyPvpFlux, SpendsOnBothSidesConflict) {
  EXPECT_EQ(Merge(Flux(100, 10'000), Flux(52, 10'000), Flux(60, 10'000)).error, Conflict("Flux"));
  // A record that does not fit is a conflict too, not a guess.
  EXPECT_EQ(Merge(Flux(100, 10'000), R"({"Flux": {"Current": "many"}})", Flux(60, 10'000)).error, Conflict("Flux"));
  EXPECT_EQ(Merge(Flux(100, 10'000), "{}", Flux(60, 10'000)).error, Conflict("Flux"));
}

TEST(ColonyPvpFlux, SameAfterSettlementComparesAtTheLaterClock) {
  const Engine::Json::Value before =
      Json(R"({"Current": 100, "LastRegenAt": 10000, "PaidPacketsToday": 0, "PaidPacketDayKey": 0})");
  const Engine::Json::Value later =
      Json(R"({"Current": 104, "LastRegenAt": 10960, "PaidPacketsToday": 0, "PaidPacketDayKey": 0})");
  const Engine::Json::Value clockOnly =
      Json(R"({"Current": 104, "LastRegenAt": 11000, "PaidPacketsToday": 0, "PaidPacketDayKey": 0})");
  EXPECT_TRUE(ColonyPvpReconcile::SameFluxAfterSettlement(&before, &later, false));
  // Settled to 11,000 the first keeps 40 s pending while the second has none.
  EXPECT_FALSE(ColonyPvpReconcile::SameFluxAfterSettlement(&before, &clockOnly, false));
  EXPECT_TRUE(ColonyPvpReconcile::SameFluxAfterSettlement(&before, &clockOnly, true));
  // Absent values are compared raw.
  EXPECT_TRUE(ColonyPvpReconcile::SameFluxAfterSettlement(nullptr, nullptr, false));
  EXPECT_FALSE(ColonyPvpReconcile::SameFluxAfterSettlement(&before, nullptr, false));
}

}  // namespace
}  // namespace QuarnHalvane::Server
