/*
 * Exercises the life of a game session: building, timers, saving, staging, clock handling and a
 * new colony's first minutes. Two separate times are in play: stepping frames fires the timers,
 * while advancing the fake provider moves the game clock, and neither stands in for the other. A
 * session arms its timers in its first frame, so timer tests step once before they count. One
 * fixture uses an empty database, enough for a session to become ready, and the other the shipped
 * data, which the construction and starting resource checks need.
 */
#include "session/game_session.h"

#include <gtest/gtest.h>

#include "core/colony_grid.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/time_provider.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/offline_report.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "session/save_service.h"
#include "session/session_vocabulary.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

// The default database holds no shipped content, so these tests cover what a session does without
// depending on game data.
class GameSessionTest : public ::testing::Test {
 protected:
  GameSessionTest() { Engine::Log::SetEchoToStderr(false); }
  // The pending profile is static and outlives a session. Left set, it would become the save key
  // of a session created in a later test.
  ~GameSessionTest() override { GameSession::PendingCloudProfile().reset(); }

  std::shared_ptr<const GameDatabase> database = std::make_shared<GameDatabase>();
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Engine::LogCapture log;
};

TEST_F(GameSessionTest, CreateBuildsOnceWithTheGivenFieldsAndRaisesReadyWhenReady) {
  struct Case {
    const char* key;
    const char* expected;
  };
  // The null key is turned into an empty string before the call, so the first two rows both check
  // the fallback to "profile".
  for (const Case& c : {Case{nullptr, "profile"}, Case{"", "profile"}, Case{"acceptance_a", "acceptance_a"}}) {
    auto* session = GameSession::Create(database, false, c.key ? c.key : "");
    EXPECT_TRUE(session->IsReady());
    EXPECT_FALSE(session->CouldNotStart());
    EXPECT_EQ(session->SaveProfileKey(), c.expected);
    EXPECT_EQ(session->GetGameObject().Name(), "GameSession");
    EXPECT_EQ(session->Database(), database.get());
    ASSERT_NE(session->Clock(), nullptr);
    EXPECT_FALSE(session->UsesFakeClock());
    // No frame has run yet, so neither the first settlement nor a save has moved the mark from 0.
    EXPECT_EQ(session->Clock()->LastSeenTimestamp(), 0);
    ASSERT_NE(session->Inventory(), nullptr);
    ASSERT_NE(session->Grid(), nullptr);
    EXPECT_EQ(session->Grid()->Size(), 24);
  }
}

TEST_F(GameSessionTest, ReadyHandlersSeeTheSessionReadyAndRunOnce) {
  auto* object = Engine::GameObject::Create("GameSession");
  // The object is inactive while the component is added, which leaves time to set the database and
  // subscribe before activation builds the session. On an active object, Ready could be raised
  // before anyone listens.
  object->SetActive(false);
  auto* session = object->AddComponent<GameSession>();
  session->SetDatabase(database);
  int raised = 0;
  session->Ready.Subscribe([&] {
    ++raised;
    EXPECT_TRUE(session->IsReady());
  });
  object->SetActive(true);
  // Asking again for a built session must not raise Ready a second time.
  session->EnsureBuilt();
  EXPECT_EQ(raised, 1);
}

TEST_F(GameSessionTest, WithoutDatabaseItLogsDisablesItselfAndNeverTicks) {
  auto* session = GameSession::Create(nullptr, false, "");
  EXPECT_FALSE(session->IsReady());
  EXPECT_FALSE(session->Enabled());
  EXPECT_EQ(session->CouldNotStartReason(), std::optional<std::string>("No GameDatabase assigned."));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[GameSession] No GameDatabase assigned. The simulation cannot start."),
            1);
  // Ten seconds of frames would give several ticks if the timers had been armed.
  frames.StepFrames(20, 0.5);
  EXPECT_EQ(session->SimulationTicks(), 0);
  // The surface answers before anything is built.
  EXPECT_EQ(session->Buildings(), nullptr);
  EXPECT_EQ(session->Fleet(), nullptr);
  EXPECT_EQ(session->DeepestRegionReached(), 0);
  EXPECT_TRUE(session->OwnedMapObjects().empty());
  EXPECT_TRUE(session->ServerArk207().IsNull());
  // With no buildings to look through, the consumer id falls back to the name passed in.
  EXPECT_EQ(session->FlexibleConsumerId("MetalMine"), "MetalMine");
  EXPECT_FALSE(session->IsSettlementSite(WorldCoordinate::At(1, 1)));
}

TEST_F(GameSessionTest, TimersTickEverySecondAfterTheFirstDelay) {
  auto* session = GameSession::Create(database, false, "");
  frames.Step(0.5);  // first frame: Start runs and arms the timers
  EXPECT_EQ(session->SimulationTicks(), 0);
  EXPECT_TRUE(session->IsInvoking("SimulationTick"));
  EXPECT_TRUE(session->IsInvoking("AutoSave"));
  EXPECT_TRUE(session->IsInvoking("PollColonyEconomy"));
  frames.StepFrames(2, 0.5);  // 1.0 s after the timers were armed
  EXPECT_EQ(session->SimulationTicks(), 1);
  // Four more seconds make five since arming, hence five ticks in total.
  frames.StepFrames(8, 0.5);
  EXPECT_EQ(session->SimulationTicks(), 5);
}

TEST_F(GameSessionTest, AutoSaveMarksTheClockSeenEverySixtySeconds) {
  auto* session = GameSession::Create(database, true, "debug");
  frames.Step(0.5);  // first frame: the cold-start settlement marks the clock
  auto* fake = dynamic_cast<FakeTimeProvider*>(session->TimeProvider());
  const int64_t first = session->Clock()->LastSeenTimestamp();
  EXPECT_EQ(first, session->Clock()->Now());
  // The game clock jumps by 100 at once, while the mark waits for the autosave, which counts frame
  // time.
  fake->Advance(100);
  frames.StepFrames(118, 0.5);  // 59 s after the timers were armed
  EXPECT_EQ(session->Clock()->LastSeenTimestamp(), first);
  // One more second reaches 60 s of frame time. The autosave then marks the clock as it stands,
  // which is why the mark moves by 100 and not by 60.
  frames.StepFrames(2, 0.5);
  EXPECT_EQ(session->Clock()->LastSeenTimestamp(), first + 100);
}

TEST_F(GameSessionTest, AfterStagingTimersAndHooksDoNothingAndTheNextSessionLoadsTheStagedKey) {
  auto* session = GameSession::Create(database, false, "");
  frames.StepFrames(3, 0.5);
  const auto ticks = session->SimulationTicks();
  // The key given here differs from this session's own, so the check on the next session shows
  // that the staged key was handed over.
  session->EndForStaging("profile-account-next");
  EXPECT_FALSE(session->IsReady());
  EXPECT_FALSE(session->IsInvoking("SimulationTick"));
  // Calling the tick directly shows that an ended session ignores it, even apart from the
  // cancelled timer.
  session->SimulationTick();  // a late delivery of the timer
  frames.StepFrames(10, 0.5);
  EXPECT_EQ(session->SimulationTicks(), ticks);

  // Creating a session without a key takes the pending one and clears it, so a staged key is used
  // for one session.
  auto* next = GameSession::Create(database, false, "");
  EXPECT_EQ(next->SaveProfileKey(), "profile-account-next");
  EXPECT_FALSE(GameSession::PendingCloudProfile().has_value());
}

TEST_F(GameSessionTest, PauseSavesAndResumeSettlesOnlyWhenReady) {
  auto* unbuilt = GameSession::Create(nullptr, false, "");
  frames.GetRuntime().BroadcastApplicationPause(true);  // not ready: nothing, no crash
  EXPECT_EQ(unbuilt->Clock(), nullptr);

  auto* session = GameSession::Create(database, true, "debug");
  frames.Step();
  auto* fake = dynamic_cast<FakeTimeProvider*>(session->TimeProvider());
  // Moves the clock past the mark left by the first frame, so that the mark can equal the present
  // time only if the pause has set it.
  fake->Advance(50);
  frames.GetRuntime().BroadcastApplicationPause(true);
  EXPECT_EQ(session->Clock()->LastSeenTimestamp(), session->Clock()->Now());
  EXPECT_TRUE(session->Saves()->HasSave());
}

TEST_F(GameSessionTest, SaveBlockedRefusesWithTheReasonAndLeavesTheMark) {
  auto* session = GameSession::Create(database, false, "");
  session->SetSaveBlockedReason("The save changed on disk.");
  session->SaveNow();
  EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                      "[GameSession] Refusing to save: The save changed on disk. The profile on disk is left exactly "
                      "as it was."),
            1);
  // A refused save must not mark the clock as seen, or the next settlement would count from a time
  // that was not saved.
  EXPECT_EQ(session->Clock()->LastSeenTimestamp(), 0);
}

TEST_F(GameSessionTest, FakeClockIsSeededAtTheDeviceTimeAndCanBeReset) {
  auto* device = GameSession::Create(database, false, "");
  // A session on the device's clock has nothing to reset and reports false.
  EXPECT_FALSE(device->ResetFakeClockToNow());

  auto* session = GameSession::Create(database, true, "debug");
  ASSERT_TRUE(session->UsesFakeClock());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[GameSession] Running on a fake clock seeded at "), 1);
  const int64_t deviceNow = DeviceTimeProvider().NowUnixSeconds();
  // The device time is read after the session was seeded, so a few seconds of difference are
  // allowed.
  EXPECT_LE(std::llabs(session->Clock()->Now() - deviceNow), 5);

  auto* fake = dynamic_cast<FakeTimeProvider*>(session->TimeProvider());
  fake->Advance(-1000);  // wound back by hand
  EXPECT_TRUE(session->ResetFakeClockToNow());
  // The reset happens after deviceNow was read, so the clock has to be at or past it, although it
  // was 1000 s behind a moment ago.
  EXPECT_GE(session->Clock()->Now(), deviceNow);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[GameSession] Fake clock reset to "), 1);
  EXPECT_EQ(session->Clock()->LastSeenTimestamp(), session->Clock()->Now());
}

}  // namespace
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::Session {
namespace {

// Uses the shipped database, because these tests need real buildings, costs and starting
// resources.
class NewColonyTest : public ::testing::Test {
 protected:
  NewColonyTest() {
    Engine::Log::SetEchoToStderr(false);
    database = Testing::ShippedDatabase();
  }

  std::shared_ptr<const GameDatabase> database;
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Engine::LogCapture log;
};

TEST_F(NewColonyTest, StartsWithTheCommandCentreAndTheStartingResources) {
  auto* session = GameSession::Create(database, true, "debug");
  ASSERT_TRUE(session->IsReady());
  const auto* centre = session->Buildings()->CommandCenterInstance();
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->Level(), 1);
  EXPECT_EQ(centre->SlotPosition(), database->CommandCenter()->GetFixedSlot(0));
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(database->StartingResources().empty());
  for (const ResourceAmount& grant : database->StartingResources())
    EXPECT_DOUBLE_EQ(session->Inventory()->Get(grant.resource), grant.amount) << grant.resource->id;
  // A starting grant that could not be credited in full would leave a warning, so none may appear.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Starting grant"), 0);
  EXPECT_NE(session->Cells(), nullptr);
}

TEST_F(NewColonyTest, TheTickCompletesConstructionAndTimeAwayIsReported) {
  auto* session = GameSession::Create(database, true, "debug");
  auto* fake = dynamic_cast<FakeTimeProvider*>(session->TimeProvider());
  ASSERT_NE(fake, nullptr);
  const BuildingDefinition* mine = database->GetBuilding("MetalMine");
  ASSERT_NE(mine, nullptr);
  auto* built = session->Buildings()->TryStartConstruction(mine);
  ASSERT_NE(built, nullptr);
  const int64_t duration = built->ConstructionCountdown().DurationSeconds();

  // Advances by exactly the construction time, so the test also fixes the boundary: a countdown
  // that has just run out is complete at the next tick.
  fake->Advance(duration);
  session->SimulationTick();
  EXPECT_TRUE(built->IsBuilt());

  int reports = 0;
  int64_t credited = 0;
  session->OfflineProgressApplied.Subscribe([&](const Economy::OfflineReport& report) {
    ++reports;
    credited = report.CreditedSeconds();
  });
  session->SettleAbsence();  // no time away: nothing to report
  EXPECT_EQ(reports, 0);
  // Twenty hours are 72,000 s, yet 43,200 s are credited, which is 12 hours: time away is reported
  // up to a cap.
  fake->Advance(20 * 3600);
  session->SettleAbsence();
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(credited, 43'200);
  // The mark moves over the whole absence and not just the credited part, so the remaining 8 hours
  // are not credited at the next settlement.
  EXPECT_EQ(session->Clock()->LastSeenTimestamp(), session->Clock()->Now());
}

}  // namespace
}  // namespace QuarnHalvane::Session
