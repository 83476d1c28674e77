/*
 * Checks local finishes against a fake session and a fake job, and server finishes by the commands
 * the session collects. The fixture lists one Research job with the playtest gate open; each test
 * then changes stock, remaining time or the job's answer and looks at the time applied, the
 * payment left and the number of saves. The job's during hook looks at the state from inside an
 * apply, which is how the order of taking and applying is proved.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/items/quick_finish.h"
#include "engine/json/json_write.h"
#include "testing/fake_speedup_session.h"

// Finishing a job at once with items or the premium currency.
namespace QuarnHalvane::Economy {
namespace {

using K = SpeedupKind;
using Testing::FakeSpeedupJob;
using Testing::FakeSpeedupSession;

constexpr const char* Key = "research:R2_Metal:3:900";

class QuickFinishLocalTest : public ::testing::Test {
 protected:
  QuickFinishLocalTest() {
    session.playtest = true;
    session.jobs = {job.Listed(Key, K::Research)};
  }

  FakeSpeedupSession session;
  // One second over an hour, so a single 60-minute item is not quite enough.
  FakeSpeedupJob job{3'601};
};

TEST_F(QuickFinishLocalTest, OnlyTheOpenPlaytestGateLetsAFinishRunHere) {
  session.journal[K::General] = {{60, 2}};
  EXPECT_TRUE(QuickFinish::Allowed(session));
  // The plus signs turn the lambdas into plain function pointers, giving the list one element
  // type.
  for (auto close :
       {+[](FakeSpeedupSession& s) { s.playtest = false; }, +[](FakeSpeedupSession& s) { s.serverOwns = true; },
        +[](FakeSpeedupSession& s) { s.saveBlocked = "blocked"; }}) {
    // Each case closes one gate on a fresh copy. Two 60-minute items and a balance of 100 against
    // a price of 13 would otherwise pay for the job, so only the gate can refuse it.
    FakeSpeedupSession closed = session;
    close(closed);
    EXPECT_FALSE(QuickFinish::Allowed(closed));
    EXPECT_FALSE(QuickFinish::Items(closed, Key));
    EXPECT_FALSE(QuickFinish::Velix(closed, Key));
    EXPECT_TRUE(job.applied.empty());
    EXPECT_EQ(closed.journal[K::General][60], 2);
    EXPECT_EQ(closed.wallet.Balance(), 100);
  }
}

TEST_F(QuickFinishLocalTest, ThePlanComesFromTheJobsKindAndGeneralItems) {
  session.journal[K::Research] = {{60, 1}};
  session.journal[K::General] = {{5, 3}};
  session.journal[K::Construction] = {{1, 50}};
  session.arenaItems = {{"GeneralSpeedup10Minutes", 1}};
  // 60 + 5 minutes cover 3601 s. The one-minute Construction items would waste less time but are
  // of another kind, so they must not appear.
  EXPECT_EQ(QuickFinish::Plan(session, &session.jobs[0]), (SpeedupStock{{5, 1}, {60, 1}}));
  EXPECT_EQ(QuickFinish::Plan(session, nullptr), std::nullopt);
  ArenaSpeedupJob timeless = session.jobs[0];
  timeless.RemainingSeconds = nullptr;
  EXPECT_EQ(QuickFinish::Plan(session, &timeless), std::nullopt);
}

TEST_F(QuickFinishLocalTest, ItemsAreTakenBeforeTheTimeIsApplied) {
  // Typed items first, then General ones, then the arena's for the minutes still missing.
  session.journal[K::Research] = {{5, 1}};
  session.journal[K::General] = {{5, 1}, {60, 1}};
  session.arenaItems = {{"GeneralSpeedup5Minutes", 2}};
  // 4500 s call for one 60-minute and three 5-minute items, and the three come from three
  // different places.
  job.remaining = 3'600 + 3 * 300;
  SpeedupStock seenDuringApply;
  int64_t arenaDuringApply = -1;
  job.during = [&] {
    // Copied during the apply, since the state after the call could not show that the items had
    // left first.
    seenDuringApply = session.journal[K::General];
    arenaDuringApply = session.arenaItems["GeneralSpeedup5Minutes"];
    EXPECT_FALSE(QuickFinish::Allowed(session));
    EXPECT_TRUE(QuickFinish::Applying());
  };
  ASSERT_TRUE(QuickFinish::Items(session, Key));
  EXPECT_EQ(job.applied, std::vector<int64_t>{4'500});
  EXPECT_EQ(seenDuringApply, (SpeedupStock{{5, 0}, {60, 0}}));
  EXPECT_EQ(arenaDuringApply, 1);
  EXPECT_EQ(session.journal[K::Research][5], 0);
  EXPECT_EQ(session.saves, 1);
  EXPECT_FALSE(QuickFinish::Applying());
  EXPECT_TRUE(QuickFinish::Allowed(session));
}

TEST_F(QuickFinishLocalTest, ARefusedOrThrowingApplyGivesTheItemsBack) {
  session.journal[K::Research] = {{60, 1}};
  session.journal[K::General] = {{5, 1}};
  session.arenaItems = {{"GeneralSpeedup5Minutes", 1}};
  job.remaining = 3'600 + 600;
  const auto journal = session.journal;
  const auto arena = session.arenaItems;

  // The 4200 s use up every item held, so a full return has to reach the typed, the General and
  // the arena stock.
  job.accepts = false;
  EXPECT_FALSE(QuickFinish::Items(session, Key));
  EXPECT_EQ(job.applied, std::vector<int64_t>{4'200});
  EXPECT_EQ(session.journal, journal);
  EXPECT_EQ(session.arenaItems, arena);

  job.throws = true;
  EXPECT_THROW(QuickFinish::Items(session, Key), std::runtime_error);
  EXPECT_EQ(session.journal, journal);
  EXPECT_EQ(session.arenaItems, arena);
  EXPECT_FALSE(QuickFinish::Applying());
  EXPECT_EQ(session.saves, 0);

  // An unknown key or too few items: nothing applied, nothing taken.
  job.applied.clear();
  EXPECT_FALSE(QuickFinish::Items(session, "research:R2_Metal:3:901"));
  // 18000 s against the 4200 s held.
  job.remaining = 5 * 3'600;
  EXPECT_FALSE(QuickFinish::Items(session, Key));
  EXPECT_TRUE(job.applied.empty());
  EXPECT_EQ(session.journal, journal);
}

TEST_F(QuickFinishLocalTest, VelixIsSpentAndRefundedWhenTheJobRefuses) {
  // One second into the second five minutes: the price is 2 and the balance goes from 100 to 98.
  job.remaining = 301;
  job.during = [&] { EXPECT_FALSE(QuickFinish::Allowed(session)); };
  ASSERT_TRUE(QuickFinish::Velix(session, Key));
  EXPECT_EQ(session.wallet.Balance(), 98);
  EXPECT_EQ(job.applied, std::vector<int64_t>{301});
  EXPECT_EQ(session.saves, 1);

  job.remaining = 600;
  job.accepts = false;
  EXPECT_FALSE(QuickFinish::Velix(session, Key));
  // 600 s cost 2 as well, so 98 here means that the spent 2 came back.
  EXPECT_EQ(session.wallet.Balance(), 98);
  job.throws = true;
  EXPECT_THROW(QuickFinish::Velix(session, Key), std::runtime_error);
  EXPECT_EQ(session.wallet.Balance(), 98);
  EXPECT_FALSE(QuickFinish::Applying());

  // Nothing left to finish, a price above the balance, a key that names nothing.
  job.throws = false;
  job.accepts = true;
  job.applied.clear();
  job.remaining = 0;
  EXPECT_FALSE(QuickFinish::Velix(session, Key));
  // The price is 29700 / 300 + 1 = 100, just above the 98 left.
  job.remaining = 99 * 300 + 1;
  EXPECT_FALSE(QuickFinish::Velix(session, Key));
  EXPECT_FALSE(QuickFinish::Velix(session, "lane:x:y"));
  EXPECT_TRUE(job.applied.empty());
  EXPECT_EQ(session.wallet.Balance(), 98);
  EXPECT_EQ(session.saves, 1);
}

TEST(QuickFinishServerTest, WithAServerBothFinishesAreItsCommands) {
  FakeSpeedupSession session;
  session.configured = true;
  // This would close the local gate, and no job is listed either, so both calls succeed only
  // because the server branch comes first.
  session.serverOwns = true;
  ASSERT_TRUE(QuickFinish::Items(session, Key));
  ASSERT_TRUE(QuickFinish::Velix(session, Key));
  ASSERT_EQ(session.commands.size(), 2u);
  EXPECT_EQ(Engine::Json::WriteCompact(session.commands[0]), R"({"job":"research:R2_Metal:3:900","mode":"quick"})");
  EXPECT_EQ(Engine::Json::WriteCompact(session.commands[1]), R"({"job":"research:R2_Metal:3:900","mode":"velix"})");
  // A busy server refuses outright: no command is queued and there is no fallback to a local
  // finish.
  session.busy = true;
  EXPECT_FALSE(QuickFinish::Items(session, Key));
  EXPECT_FALSE(QuickFinish::Velix(session, Key));
  EXPECT_EQ(session.commands.size(), 2u);
  EXPECT_EQ(session.wallet.Balance(), 100);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
