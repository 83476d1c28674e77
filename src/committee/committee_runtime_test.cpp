/*
 * Exercises the runtime against an in-memory session whose plain members stand for the colony, the
 * server and the client. A test sets those members, builds the runtime through Make, calls it, and
 * then reads the local ledger or what the session recorded. Settings that the constructor reads,
 * such as the rules text and completed quests, must be in place before Make. The checkpoint tests
 * also step a frame driver, because the upload runs as a routine over several frames.
 */
#include "committee/committee_runtime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "committee/i_committee_session.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/committee_remote_view.h"
#include "core/save/crate_catalog_state_179.h"
#include "core/save/quest_progress_save.h"
#include "economy/items/crate_catalog_179.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "testing/frame_driver.h"

namespace QuarnHalvane::Committee {
namespace {

// A day number; with day 0 a Thursday, as in Unix time, 20731 leaves 4 when divided by 7 and so is
// a Monday.
constexpr int64_t Monday = 20731;
// Half a day from either midnight, so offsets such as 3,600 seconds in the tests stay within
// Monday.
constexpr int64_t Noon = Monday * 86'400 + 43'200;
constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();

// Reads the rules the game ships with, so the prices and limits expected below follow that file
// and change with it.
std::string ShippedText() {
  std::ifstream file(Engine::Assets::BuildRoot() / CommitteeRules::ResourcePath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// An empty component whose one purpose is to own the checkpoint routines.
class Host : public Engine::Behaviour {};

// The session as plain members, each answer read afresh as the port promises.
class FakeSession final : public ICommitteeSession {
 public:
  bool local = true;
  int64_t now = Noon;
  int32_t level = 12;
  bool prologue = false;
  std::optional<std::string> rulesText = ShippedText();
  Core::QuestProgressSave quests;
  std::map<int64_t, std::vector<std::string>> completeRows;
  std::map<int64_t, int32_t> questLevels;
  std::optional<Core::CrateCatalogState179> catalogue;
  // The two medal callbacks the runtime registers in its constructor; tests call them directly, as
  // a shop outside the event would.
  std::function<int64_t(const std::string&)> balance;
  std::function<bool(const std::string&, int64_t)> spend;
  std::vector<std::pair<std::string, double>> jobs;
  int64_t velix = 0;
  Core::CaptainRosterSaveData roster;
  std::vector<std::pair<std::string, int32_t>> shards;
  std::vector<std::pair<int64_t, std::string>> mails;
  std::map<std::string, int64_t> added;
  // Whether the colony has room for a pack's resources; false makes AddPackResources refuse
  // without adding any.
  bool fits = true;
  int saves = 0;
  std::shared_ptr<const Core::CommitteeRemoteView> view;
  // The defaults let a checkpoint through, so a test changes just the condition it is about.
  bool serverOwns = false, ready = true, configured = true, busy = false, canUpload = true;
  int uploads = 0;
  // Null until the checkpoint fixture sets it, and StartRoutine uses it unchecked, so tests on the
  // plain fixture must not reach a successful PublishJobs.
  Engine::Behaviour* host = nullptr;

  bool LocalPlay() const override { return local; }
  int64_t Now() const override { return now; }
  int32_t CommandCentreLevel() const override { return level; }
  bool PrologueActive() const override { return prologue; }
  std::optional<std::string> RulesText() const override { return rulesText; }
  Core::QuestCommitteeSave& CommitteeRecord() override { return quests.Committee; }
  Core::QuestJournal& Journal() override { return quests.Journal; }
  std::vector<int64_t> QuestDays() const override {
    std::vector<int64_t> days;
    for (const auto& [day, rows] : completeRows) days.push_back(day);
    return days;
  }
  std::vector<std::string> CompleteDailyRows(int64_t day) const override {
    const auto rows = completeRows.find(day);
    return rows != completeRows.end() ? rows->second : std::vector<std::string>();
  }
  std::optional<int32_t> QuestDayCommandLevel(int64_t day) const override {
    const auto found = questLevels.find(day);
    return found != questLevels.end() ? std::optional<int32_t>(found->second) : std::nullopt;
  }
  const Core::CrateCatalogState179* CrateCatalog() const override { return catalogue ? &*catalogue : nullptr; }
  // No research, so the expected prices are the listed ones.
  int32_t ResearchLevel(const std::string&) const override { return 0; }
  void SetSpecialCurrency(std::function<int64_t(const std::string&)> b,
                          std::function<bool(const std::string&, int64_t)> s) override {
    balance = std::move(b);
    spend = std::move(s);
  }
  std::vector<std::pair<std::string, double>> RunningJobs() const override { return jobs; }
  void GrantVelix(int64_t amount) override { velix += amount; }
  Core::CaptainRosterSaveData* Roster() override { return &roster; }
  void AddShards(const std::string& captainId, int32_t amount) override { shards.emplace_back(captainId, amount); }
  void FileCommitteeReward(int64_t at, std::string text) override { mails.emplace_back(at, std::move(text)); }
  bool AddPackResources(const std::map<std::string, int64_t>& totals) override {
    if (!fits) return false;
    for (const auto& [id, amount] : totals) added[id] += amount;
    return true;
  }
  void SaveNow() override { ++saves; }
  std::shared_ptr<const Core::CommitteeRemoteView> ServerCommittee() const override { return view; }
  bool ServerOwnsEconomy() const override { return serverOwns; }
  bool SessionReady() const override { return ready; }
  bool ClientConfigured() const override { return configured; }
  bool ClientBusy() const override { return busy; }
  bool CanUploadWorld() const override { return canUpload; }
  Engine::Routine UploadWorld() override {
    // Counted when the upload begins, while the routine ends a frame later; this gap lets a test
    // look at the queued flag during an upload.
    ++uploads;
    co_await Engine::NextFrame();
  }
  void StartRoutine(Engine::Routine routine) override { host->StartRoutine(std::move(routine)); }
};

// Leaves StartedAt at 0, as a record that has not begun; tests that need a started one set it
// themselves.
std::shared_ptr<const Core::CommitteeRemoteView> ServerView(int64_t medals, int64_t tokens = 0) {
  Core::CommitteeRemoteView view;
  view.Ledger.emplace();
  view.Ledger->Medals = medals;
  view.Ledger->Tokens = tokens;
  return std::make_shared<const Core::CommitteeRemoteView>(std::move(view));
}

class CommitteeRuntimeTest : public ::testing::Test {
 protected:
  // Many tests provoke warnings on purpose, and these would clutter the output.
  CommitteeRuntimeTest() { Engine::Log::SetEchoToStderr(false); }

  // Builds a runtime over the session as it stands now. A second call replaces the first runtime,
  // so references taken from the earlier one no longer hold.
  CommitteeRuntime& Make() {
    runtime = std::make_unique<CommitteeRuntime>(session);
    return *runtime;
  }
  // The device's own state whatever Ledger would show, writable so that tests can set balances
  // directly.
  Core::CommitteeSave& Local() { return runtime->LocalLedger().State(); }
  double Counter(const std::string& key, int64_t day = Monday) {
    return runtime->LocalLedger().Counter(day, key).ToDouble();
  }

  // Declared before the runtime so that it is destroyed after it, as the runtime keeps a reference
  // to it.
  FakeSession session;
  std::unique_ptr<CommitteeRuntime> runtime;
};

TEST_F(CommitteeRuntimeTest, WithoutLocalPlayNothingOnTheDeviceChanges) {
  CommitteeRuntime& r = Make();
  // Creates the day's record while play is local, so that the comparison below covers a ledger
  // with content.
  r.Refresh();
  Local().Tokens = 5'000;
  r.LocalLedger().Reward("daily:test", Monday, 12, 10, 1, 2, 5, 0, "General", 0, false);
  Local().Packs["pack"] = r.LocalLedger().Pack(12, 5, 3);
  // Closed only after a reward, a pack and tokens are in place; otherwise the calls could be
  // refused for lack of something to act on.
  session.local = false;
  const Core::CommitteeSave before = Local();

  EXPECT_FALSE(r.Available());
  EXPECT_FALSE(r.Claim("daily:test"));
  EXPECT_EQ(r.ClaimAll(std::nullopt), 0);
  EXPECT_FALSE(r.OpenPack("pack", 1));
  EXPECT_FALSE(r.Buy("Overflow", 0, ""));
  r.Record("hunt:1", "CreatureWin", Noon, 1);
  // A job with a real duration, which TrackJobs would note if local play were open.
  session.jobs = {{"building:7:2:100", 600}};
  r.TrackJobs();
  r.CompleteJob("building:7:2:100", "BuildComplete", Noon);
  r.GatheringReturned(0, "node", Noon - 100, Noon, {100, 0, 0, 0}, 100);
  r.Production("Metal", Noon - 3'600, Noon, 1'000, true);
  r.ObserveQuests(Noon);
  r.Refresh();

  EXPECT_EQ(Local(), before);
  EXPECT_EQ(session.saves, 0);
  EXPECT_EQ(session.velix, 0);
  EXPECT_TRUE(session.added.empty());
  // Even a cost of zero is refused, which shows that the check on local play decides and not the
  // balance.
  EXPECT_FALSE(session.spend(CommitteeRuntime::MedalCurrency, 0)) << "no spending without local play";
}

TEST_F(CommitteeRuntimeTest, TheServersCopyIsShownBuiltOncePerViewAndNeverWritten) {
  CommitteeRuntime& r = Make();
  // A value unlike any of the server's, so each later reading shows which ledger it came from.
  Local().Medals = 7;
  session.local = false;
  EXPECT_EQ(&r.Ledger(), &r.LocalLedger()) << "no view: the device's ledger";
  EXPECT_EQ(session.balance(CommitteeRuntime::MedalCurrency), 7);

  session.view = ServerView(42);
  CommitteeLedger& shown = r.Ledger();
  EXPECT_NE(&shown, &r.LocalLedger());
  EXPECT_EQ(shown.State().Medals, 42);
  // The same address proves the ledger was kept and not rebuilt with equal content.
  EXPECT_EQ(&r.Ledger(), &shown) << "kept while the view stays";
  EXPECT_EQ(session.view->Ledger->StartedAt, 0) << "the view is never written";
  EXPECT_EQ(session.balance(CommitteeRuntime::MedalCurrency), 42);
  EXPECT_EQ(session.balance("Velix"), 0);
  EXPECT_FALSE(session.spend(CommitteeRuntime::MedalCurrency, 1));
  EXPECT_EQ(r.Ledger().State().Medals, 42);

  // A started record is read in place; a change through the shown ledger stays in its copy.
  auto started = std::make_shared<Core::CommitteeRemoteView>(*ServerView(43));
  // With a start time set, the record is one already under way, in contrast to the fresh views
  // around it.
  started->Ledger->StartedAt = 1;
  session.view = started;
  EXPECT_EQ(session.balance(CommitteeRuntime::MedalCurrency), 43);
  // Goes through the non-const State, which is where the ledger turns to a copy of its own.
  r.Ledger().State().Medals = 1;
  EXPECT_EQ(started->Ledger->Medals, 43) << "the view is never written";
  // The view pointer is unchanged, so the same ledger answers and its changed copy is still there.
  EXPECT_EQ(session.balance(CommitteeRuntime::MedalCurrency), 1);

  session.view = ServerView(50);
  EXPECT_EQ(r.Ledger().State().Medals, 50) << "a new view, a new copy";
  session.catalogue = Economy::CrateCatalog179::CreateDefault();
  // The view stays the same here; the revision alone, from 0 with no catalogue to 9, must cause
  // the rebuild.
  session.catalogue->Revision = 9;
  EXPECT_EQ(r.Ledger().State().Medals, 50);
  EXPECT_EQ(r.Ledger().CrateCatalog().Revision, 9) << "a new catalogue revision rebuilds the copy";

  auto noLedger = std::make_shared<Core::CommitteeRemoteView>();
  session.view = noLedger;
  EXPECT_EQ(&r.Ledger(), &r.LocalLedger()) << "a view without a ledger is not trusted";

  // The view is valid and new, so the fallback to the device's ledger can come only from local
  // play.
  session.view = ServerView(99);
  session.local = true;
  EXPECT_EQ(&r.Ledger(), &r.LocalLedger()) << "local play shows the device's ledger";
  // The 7 from the start is still there: none of the server views touched the device's record.
  EXPECT_EQ(session.balance(CommitteeRuntime::MedalCurrency), 7);
}

TEST_F(CommitteeRuntimeTest, MedalsAreSpentOnlyInLocalPlayAndOnlyWhenHeld) {
  CommitteeRuntime& r = Make();
  Local().Medals = 10;
  EXPECT_FALSE(session.spend(CommitteeRuntime::MedalCurrency, 11));
  // A negative cost would otherwise raise the balance by one.
  EXPECT_FALSE(session.spend(CommitteeRuntime::MedalCurrency, -1));
  EXPECT_FALSE(session.spend("Velix", 1));
  // The whole balance may be spent; the comparison refuses only a cost above it.
  EXPECT_TRUE(session.spend(CommitteeRuntime::MedalCurrency, 10));
  EXPECT_EQ(r.Ledger().State().Medals, 0);
}

TEST_F(CommitteeRuntimeTest, QuestsCompleteBeforeANewRecordNeverScore) {
  // Set before Make, because the baseline is taken in the constructor. Two days are given to show
  // that it covers each quest day, not just today.
  session.completeRows = {{Monday - 1, {"daily:1"}}, {Monday, {"daily:2", "daily:3"}}};
  CommitteeRuntime& r = Make();
  EXPECT_TRUE(Local().Receipts.Contains("baseline-quest:" + std::to_string(Monday) + ":daily:2"));
  EXPECT_TRUE(Local().Receipts.Contains("baseline-quest:" + std::to_string(Monday - 1) + ":daily:1"));

  session.now = Noon + 10;
  r.ObserveQuests(Noon + 10);
  // Both of Monday's rows carry a baseline receipt, so the day exists but has no quests in it.
  EXPECT_TRUE(Local().Days.at(Monday).Quests.empty());
  session.completeRows[Monday].push_back("daily:4");
  // Three rows are complete now, and the new one alone is handed on, which gives a size of 1.
  r.ObserveQuests(Noon + 20);
  EXPECT_EQ(Local().Days.at(Monday).Quests.size(), 1u);
  EXPECT_TRUE(Local().Days.at(Monday).Quests.Contains("daily:4"));

  // A record that already started takes no baseline.
  FakeSession again;
  again.quests.Committee.Ledger.emplace();
  // Any start time other than 0 marks the record as already begun, so the complete row gets no
  // receipt and can still score.
  again.quests.Committee.Ledger->StartedAt = Noon - 86'400;
  again.completeRows = {{Monday, {"daily:2"}}};
  CommitteeRuntime started(again);
  EXPECT_TRUE(again.quests.Committee.Ledger->Receipts.empty());
}

TEST_F(CommitteeRuntimeTest, ANewDayTakesTheQuestDaysLevelElseTheCurrentOne) {
  // Monday has a stored level of 8 that differs from the current 12; Tuesday has none and falls
  // back to 12.
  session.questLevels = {{Monday, 8}};
  CommitteeRuntime& r = Make();
  EXPECT_EQ(r.Ensure(Monday).CommandLevel, 8);
  EXPECT_EQ(r.Ensure(Monday + 1).CommandLevel, 12);
  session.level = 20;
  EXPECT_EQ(r.Ensure(Monday).CommandLevel, 8) << "a known day keeps its level";
}

TEST_F(CommitteeRuntimeTest, AJobScoresItsFirstSeenDurationInMinutesOnce) {
  CommitteeRuntime& r = Make();
  // 2,700 seconds are the 45 minutes expected below; the zero-second job stands for one that
  // finishes at once.
  session.jobs = {{"building:7:2:100", 2'700}, {"free", 0}};
  r.TrackJobs();
  // The same job with less time left; the first duration has to stay.
  session.jobs = {{"building:7:2:100", 60}};
  r.TrackJobs();
  EXPECT_EQ(Local().Jobs, (std::map<std::string, double>{{"building:7:2:100", 2'700}}));

  // Neither an unknown job nor the free one was noted, so the completion finds no entry and scores
  // nothing.
  r.CompleteJob("unknown", "BuildComplete", Noon);
  r.CompleteJob("free", "BuildComplete", Noon);
  EXPECT_EQ(Counter("BuildComplete"), 0);
  r.CompleteJob("building:7:2:100", "BuildComplete", Noon);
  EXPECT_EQ(Counter("BuildComplete"), 45);
  EXPECT_TRUE(Local().Jobs.empty());
  // The first completion removed the entry, so a later time makes no difference and the counter
  // stays at 45.
  r.CompleteJob("building:7:2:100", "BuildComplete", Noon + 1);
  EXPECT_EQ(Counter("BuildComplete"), 45);
}

TEST_F(CommitteeRuntimeTest, AGatheringReturnScoresItsCargoAndQualifiesFromAFifthOfCapacity) {
  struct Case {
    const char* name;
    CommitteeCargo cargo;
    double capacity;
    bool gathers;
    bool qualifies;
  };
  // The cargo sums to 0, 190 and 200 against a threshold of 0.2 times 1,000, so the last case lies
  // exactly on it and must count.
  const Case cases[] = {
      {"no cargo", {}, 1'000, false, false},
      {"19 % of capacity", {100, 50, 40, 0}, 1'000, true, false},
      {"20 % of capacity", {100, 50, 40, 10}, 1'000, true, true},
  };
  int32_t slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommitteeRuntime& r = Make();
    // The slot rises with each case, so every trip has its own fact and receipt.
    r.GatheringReturned(++slot, "node-1", Noon - 600, Noon, c.cargo, c.capacity);
    EXPECT_EQ(Counter("ExternalGather") > 0, c.gathers);
    EXPECT_EQ(Counter("QualifiedCargoReturn"), c.qualifies ? 1 : 0);
    if (c.gathers) {
      const int32_t level = Local().Days.at(Monday).CommandLevel;
      const CommitteeLedger& ledger = r.LocalLedger();
      // Works the score out again from the ledger's own references, so the test holds if the
      // reference values change.
      const double expected =
          c.cargo.Metal / ledger.Reference(level, "Metal") + c.cargo.Ionex / ledger.Reference(level, "Ionex") +
          c.cargo.Water / ledger.Reference(level, "Water") + c.cargo.Crystal / ledger.Reference(level, "EnergyCrystal");
      EXPECT_NEAR(Counter("ExternalGather"), expected, 1e-9);
      // The receipt puts the kind before the fact, which is why one trip can be recorded under two
      // kinds.
      const std::string key = "ExternalGather:gather:" + std::to_string(slot) +
                              ":node-1:" + std::to_string(Noon - 600) + ":" + std::to_string(Noon);
      EXPECT_TRUE(Local().Receipts.Contains(key));
    }
    session.quests = {};
  }
}

class CommitteeCheckpointTest : public CommitteeRuntimeTest {
 protected:
  CommitteeCheckpointTest() {
    // One frame passes before the host is created and before any test queues a routine.
    frames.Step();
    session.local = false;
    session.host = Engine::GameObject::Create("Host")->AddComponent<Host>();
  }
  // A member of the derived fixture, so it is destroyed before the base's session, which pending
  // routines refer to.
  Testing::FrameDriver frames;
};

TEST_F(CommitteeCheckpointTest, JobChangesWhileBusyQueueOneCheckpointThatUploadsOnceFree) {
  CommitteeRuntime& r = Make();
  session.busy = true;
  // The first call sets the flag and the other three stop at it, so four job changes give one
  // routine.
  for (int i = 0; i < 4; ++i) r.PublishJobs();
  EXPECT_TRUE(r.CheckpointQueued());
  EXPECT_EQ(frames.GetRuntime().RoutineCount(), 1u);
  // Several waits pass with the client busy, well short of the limit of 30.
  frames.StepFrames(6);
  EXPECT_EQ(session.uploads, 0);
  session.busy = false;
  // The routine wakes, finds the client free and begins the upload within this one step.
  frames.Step();
  EXPECT_EQ(session.uploads, 1);
  EXPECT_TRUE(r.CheckpointQueued()) << "queued until the upload has finished";
  frames.Step();
  EXPECT_FALSE(r.CheckpointQueued());
  EXPECT_EQ(session.uploads, 1);
  r.PublishJobs();
  EXPECT_TRUE(r.CheckpointQueued()) << "the next job change queues another";
}

TEST_F(CommitteeCheckpointTest, ThirtyWaitsOfAStillBusyClientUploadNothing) {
  CommitteeRuntime& r = Make();
  session.busy = true;
  r.PublishJobs();
  frames.Step();  // the frame's own wait, then the first 0.2 s
  // The step above began the first wait, so 29 more steps bring the routine to its thirtieth.
  for (int wait = 1; wait < CommitteeRuntime::CheckpointWaits; ++wait) frames.Step();
  EXPECT_TRUE(r.CheckpointQueued()) << "still on its thirtieth wait";
  // The last wait ends, the client is still busy and the routine gives up: the limit ends the
  // waiting but does not force an upload.
  frames.Step();
  EXPECT_FALSE(r.CheckpointQueued());
  EXPECT_EQ(session.uploads, 0);
}

TEST_F(CommitteeCheckpointTest, NothingIsQueuedWhereTheServerCannotTakeACheckpoint) {
  struct Case {
    const char* name;
    bool local, serverOwns, ready, configured;
  };
  // Each case closes a single condition and leaves the others open, so the refusal can be traced
  // to it.
  const Case cases[] = {
      {"local play", true, false, true, true},
      {"the server owns the economy", false, true, true, true},
      {"the session is not ready", false, false, false, true},
      {"no configured client", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.local = c.local;
    session.serverOwns = c.serverOwns;
    session.ready = c.ready;
    session.configured = c.configured;
    CommitteeRuntime& r = Make();
    r.PublishJobs();
    EXPECT_FALSE(r.CheckpointQueued());
  }
  // Checked at the end over all cases: the flag could be clear although a routine had been
  // started.
  EXPECT_EQ(frames.GetRuntime().RoutineCount(), 0u);
}

TEST_F(CommitteeCheckpointTest, ACheckpointThatCannotUploadOrIsAbandonedStillClearsItsFlag) {
  CommitteeRuntime& r = Make();
  // PublishJobs does not look at this condition, so the checkpoint is queued and the routine finds
  // it out after its first frame.
  session.canUpload = false;
  r.PublishJobs();
  frames.Step();
  EXPECT_FALSE(r.CheckpointQueued());
  EXPECT_EQ(session.uploads, 0);

  session.canUpload = true;
  session.busy = true;
  r.PublishJobs();
  EXPECT_TRUE(r.CheckpointQueued());
  // Stopped before a single frame has passed, so the routine's body never gets to clear anything;
  // the flag falls because the frame is destroyed.
  session.host->StopAllRoutines();
  EXPECT_FALSE(r.CheckpointQueued());
}

class CommitteeDeliveryTest : public CommitteeRuntimeTest {
 protected:
  // Fixes Monday, level 12, 10 tokens and 2 medals, which the expected mail totals build on. The
  // order of arguments differs from the ledger's, where the speed-up kind stands between the two
  // key counts.
  void Reward(const std::string& id, int32_t bags, int32_t velix, int32_t diamond, int32_t platinum,
              const std::string& speedup = "General") {
    runtime->LocalLedger().Reward(id, Monday, 12, 10, 2, bags, velix, diamond, speedup, platinum, false);
  }
};

TEST_F(CommitteeDeliveryTest, ClaimedRewardsAreDeliveredOnceAndOnlyAutomaticOnesAreMailed) {
  CommitteeRuntime& r = Make();
  // Claimed by hand, so its goods count in the stocks below but not in the mail.
  Reward("player", 2, 5, 1, 2, "Research");
  Reward("auto-1", 3, 7, 0, 0);
  Reward("auto-2", 1, 0, 0, 1, "Construction");
  ASSERT_TRUE(r.Claim("player"));
  EXPECT_TRUE(session.mails.empty()) << "a reward the player claimed is not mailed";
  EXPECT_EQ(session.saves, 1);
  EXPECT_FALSE(r.Claim("player"));
  EXPECT_FALSE(r.Claim("not-a-reward"));

  // Claimed directly on the ledger as automatic, which pays nothing out until Deliver runs.
  ASSERT_NE(r.LocalLedger().Claim("auto-1", true), nullptr);
  ASSERT_NE(r.LocalLedger().Claim("auto-2", true), nullptr);
  r.Deliver();
  // The second call finds the rewards already marked, so there is still one mail and no goods are
  // doubled.
  r.Deliver();
  ASSERT_EQ(session.mails.size(), 1u);
  EXPECT_EQ(session.mails[0].first, Noon);
  // Sums over the two automatic rewards: tokens 10 + 10, medals 2 + 2, bags 3 + 1, Velix 7 + 0.
  EXPECT_EQ(session.mails[0].second,
            "2 etkinlik ödülü otomatik teslim edildi.\n20 Jeton · 4 Nişan\n4 tedarik torbası · 7 Velix\nKaynak "
            "paketleri envanterde; hızlandırmalar ilgili kategoridedir. Bu mesaj yalnız teslim kaydıdır.");
  // The stocks take in the claimed reward as well: 5 + 7 Velix here, and 2 + 0 + 1 platinum keys
  // below.
  EXPECT_EQ(session.velix, 12);
  EXPECT_EQ(session.quests.Journal.Speedups[5], 3);
  EXPECT_EQ(session.quests.Journal.TypedSpeedups["Research"][5], 2);
  EXPECT_EQ(session.quests.Journal.TypedSpeedups["Construction"][5], 1);
  EXPECT_EQ(session.roster.Hall.DiamondKeys, 1);
  EXPECT_EQ(session.roster.Hall.PlatinumKeys, 3);
}

TEST_F(CommitteeDeliveryTest, FullStocksSaturateWithOneWarningEach) {
  CommitteeRuntime& r = Make();
  // Three different starting points: one short of full, full, and two short of full. The reward's
  // 3 bags, 1 diamond key and 5 platinum keys go over in each case.
  session.quests.Journal.Speedups[5] = Int32Max - 1;
  session.roster.Hall.DiamondKeys = Int32Max;
  session.roster.Hall.PlatinumKeys = Int32Max - 2;
  Reward("big", 3, 0, 1, 5);
  Engine::LogCapture log;
  ASSERT_TRUE(r.Claim("big"));
  EXPECT_EQ(session.quests.Journal.Speedups[5], Int32Max);
  EXPECT_EQ(session.roster.Hall.DiamondKeys, Int32Max);
  EXPECT_EQ(session.roster.Hall.PlatinumKeys, Int32Max);
  // One warning for each of the three stocks, not one for the reward and not one per lost item.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 3);
}

TEST_F(CommitteeDeliveryTest, ClaimAllTakesThePrefixAndSavesOnlyWhenSomethingWasClaimed) {
  CommitteeRuntime& r = Make();
  Reward("daily:1", 0, 0, 0, 0);
  Reward("daily:2", 0, 0, 0, 0);
  Reward("weekly:1", 0, 0, 0, 0);
  EXPECT_EQ(r.ClaimAll("daily:"), 2);
  EXPECT_EQ(session.saves, 1);
  // Both daily rewards are already claimed, so the count is 0 and the save count must stay where
  // it was.
  EXPECT_EQ(r.ClaimAll("daily:"), 0);
  EXPECT_EQ(session.saves, 1);
  // Without a prefix the claimed daily rewards are tried again but not counted, which leaves the
  // weekly one.
  EXPECT_EQ(r.ClaimAll(std::nullopt), 1);
  EXPECT_TRUE(Local().Rewards.at("weekly:1").Delivered);
}

TEST_F(CommitteeRuntimeTest, APackOpensOnlyWhatItHoldsAndWhatFits) {
  CommitteeRuntime& r = Make();
  Local().Packs["p"] = r.LocalLedger().Pack(12, 5, 2);
  // Copied now, since the pack is removed once its last unit is opened.
  const std::map<std::string, int64_t> one = Local().Packs["p"].Resources;
  EXPECT_FALSE(r.OpenPack("p", 3));
  EXPECT_FALSE(r.OpenPack("p", 0));
  EXPECT_FALSE(r.OpenPack("missing", 1));
  // The count is valid this time, so the refusal comes from the colony, and the pack must still
  // hold 2.
  session.fits = false;
  EXPECT_FALSE(r.OpenPack("p", 1));
  EXPECT_EQ(Local().Packs["p"].Count, 2);
  session.fits = true;
  // Opens the exact number held, which brings the count to zero and removes the entry.
  EXPECT_TRUE(r.OpenPack("p", 2));
  EXPECT_FALSE(Local().Packs.contains("p"));
  for (const auto& [id, amount] : one)
    if (amount > 0) {
      EXPECT_EQ(session.added[id], 2 * amount) << id;
    }
  // The four refused attempts did not save.
  EXPECT_EQ(session.saves, 1);
}

TEST_F(CommitteeRuntimeTest, OverflowTwiceMakesTwoPacksAndAStaleCountIsRefused) {
  CommitteeRuntime& r = Make();
  Local().Tokens = 1'000;
  const std::string week = std::to_string(CommitteeLedger::Week(Monday)) + ":Overflow";
  EXPECT_TRUE(r.Buy("Overflow", 0, ""));
  EXPECT_TRUE(r.Buy("Overflow", 1, ""));
  // Two have been bought by now, so a caller still expecting 1 is out of date, as after a double
  // tap.
  EXPECT_FALSE(r.Buy("Overflow", 1, ""));
  EXPECT_EQ(r.Purchases("Overflow"), 2);
  EXPECT_TRUE(Local().Packs.contains("shop:" + week + ":0"));
  EXPECT_TRUE(Local().Packs.contains("shop:" + week + ":1"));
  // Two purchases at 200 each out of 1,000.
  EXPECT_EQ(Local().Tokens, 600);
  EXPECT_EQ(session.quests.Journal.Speedups[15], 2);
  EXPECT_EQ(session.saves, 2);
}

TEST_F(CommitteeRuntimeTest, PurchasesAreRefusedBeforeAnythingChanges) {
  struct Case {
    const char* name;
    std::string item;
    int32_t expected;
    std::string choice;
    // Changes one thing on an otherwise valid purchase, so each case has a single reason to be
    // refused.
    std::function<void(FakeSession&, Core::CommitteeSave&)> setup;
  };
  const auto none = [](FakeSession&, Core::CommitteeSave&) {};
  const Case cases[] = {
      {"locked", "Overflow", 0, "", [](FakeSession& s, Core::CommitteeSave&) { s.level = 4; }},
      {"in the prologue", "Overflow", 0, "", [](FakeSession& s, Core::CommitteeSave&) { s.prologue = true; }},
      {"a negative count", "Overflow", -1, "", none},
      {"the largest count", "Overflow", Int32Max, "", none},
      {"a count ahead of the purchases", "Overflow", 1, "", none},
      {"an item outside the shop", "Velix100", 0, "", none},
      {"too few tokens", "DiamondKey1", 0, "", [](FakeSession&, Core::CommitteeSave& c) { c.Tokens = 499; }},
      {"the weekly limit", "DiamondKey1", 1, "",
       [](FakeSession& s, Core::CommitteeSave& c) {
         // The item may be bought once a week, so a stored count of 1 that matches the expected 1
         // passes the stale check and stops at the limit.
         c.Purchases[std::to_string(CommitteeLedger::Week(Monday)) + ":DiamondKey1"] = 1;
         (void)s;
       }},
      {"a speed-up kind outside the list", "TypedSpeedup60m", 0, "general", none},
      {"a captain outside the choice", "EpicShardChoice5", 0, "CAP_P04", none},
      {"the XP pool at its limit", "CaptainXp5000", 0, "",
       [](FakeSession& s, Core::CommitteeSave&) {
         // One above the highest value that still leaves room for 5,000.
         s.roster.TacticalReports = std::numeric_limits<int64_t>::max() - 4'999;
       }},
      {"platinum keys near the limit", "PlatinumKeys3", 0, "",
       [](FakeSession& s, Core::CommitteeSave&) { s.roster.Hall.PlatinumKeys = Int32Max - 4; }},
      {"diamond keys at the limit", "DiamondKey1", 0, "",
       [](FakeSession& s, Core::CommitteeSave&) { s.roster.Hall.DiamondKeys = Int32Max; }},
      {"the chosen captain's shards near the limit", "EpicShardChoice5", 0, "CAP_P02",
       [](FakeSession& s, Core::CommitteeSave&) {
         // Five more shards would go one past the 32-bit maximum; at that maximum less 5 they
         // would just fit.
         s.roster.Shards.push_back({std::string("CAP_P02"), Int32Max - 4});
       }},
      {"a full speed-up stock", "TypedSpeedup60m", 0, "Repair",
       [](FakeSession& s, Core::CommitteeSave&) { s.quests.Journal.TypedSpeedups["Repair"][60] = Int32Max; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session = FakeSession();
    CommitteeRuntime& r = Make();
    // Far more than any price, so lack of tokens cannot be the reason except where a case sets it
    // so.
    Local().Tokens = 10'000;
    c.setup(session, Local());
    // Taken after the setup, so the comparison shows only what Buy did.
    const Core::CommitteeSave before = Local();
    const Core::CaptainHallSaveData hall = session.roster.Hall;
    const int64_t reports = session.roster.TacticalReports;
    const Core::QuestJournal journal = session.quests.Journal;
    EXPECT_FALSE(r.Buy(c.item, c.expected, c.choice));
    EXPECT_EQ(Local(), before);
    EXPECT_EQ(session.roster.Hall, hall);
    EXPECT_EQ(session.roster.TacticalReports, reports);
    EXPECT_TRUE(session.shards.empty());
    // Equality also catches an empty stock entry left behind by a lookup that inserts.
    EXPECT_EQ(session.quests.Journal, journal);
    EXPECT_EQ(session.saves, 0);
  }
}

TEST_F(CommitteeRuntimeTest, EachShopItemDeliversWhatItSells) {
  CommitteeRuntime& r = Make();
  Local().Tokens = 10'000;
  // Each item is bought for the first time this week, so the expected count is 0 throughout.
  EXPECT_TRUE(r.Buy("TypedSpeedup60m", 0, "Repair"));
  EXPECT_TRUE(r.Buy("EpicShardChoice5", 0, "CAP_P03"));
  EXPECT_TRUE(r.Buy("CaptainXp5000", 0, ""));
  EXPECT_TRUE(r.Buy("PlatinumKeys3", 0, ""));
  EXPECT_TRUE(r.Buy("DiamondKey1", 0, ""));
  EXPECT_TRUE(r.Buy("Resources30m", 0, ""));
  EXPECT_EQ(session.quests.Journal.TypedSpeedups["Repair"][60], 1);
  EXPECT_EQ(session.shards, (std::vector<std::pair<std::string, int32_t>>{{"CAP_P03", 5}}));
  EXPECT_EQ(session.roster.TacticalReports, 5'000);
  EXPECT_EQ(session.roster.Hall.PlatinumKeys, 3);
  EXPECT_EQ(session.roster.Hall.DiamondKeys, 1);
  EXPECT_TRUE(Local().Packs.contains("shop:" + std::to_string(CommitteeLedger::Week(Monday)) + ":Resources30m:0"));
  // The six prices in the order bought, 1,290 in total, which leaves 8,710.
  EXPECT_EQ(Local().Tokens, 10'000 - 60 - 250 - 100 - 300 - 500 - 80);
}

TEST_F(CommitteeRuntimeTest, RefusedRulesKeepTheLocalLedgerEmptyAndTheServersCopyShown) {
  // A text that is present but refused; a missing text is tried at the end.
  session.rulesText = R"({"rules": {"pointRules": []}})";
  Engine::LogCapture log;
  CommitteeRuntime& r = Make();
  EXPECT_FALSE(r.RulesLoaded());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "rules"), 1);
  // The ledger exists even without rules, and the tokens are given so that Buy is not refused for
  // lack of them.
  Local().Tokens = 1'000;
  r.Record("hunt:1", "CreatureWin", Noon, 1);
  r.Refresh();
  // Neither Record nor Refresh made a day, because the closed scoring stops them before Ensure.
  EXPECT_TRUE(Local().Days.empty());
  EXPECT_FALSE(r.Buy("Overflow", 0, ""));

  session.local = false;
  // The server's copy does not depend on the local rules having been accepted.
  session.view = ServerView(3);
  EXPECT_EQ(r.Ledger().State().Medals, 3);

  session.rulesText.reset();
  CommitteeRuntime missing(session);
  EXPECT_FALSE(missing.RulesLoaded());
}

}  // namespace
}  // namespace QuarnHalvane::Committee
