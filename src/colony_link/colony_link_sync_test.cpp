/*
 * Runs whole passes of the colony link sync against a fake world server and checks what was sent,
 * shown and uploaded. FakeHud stands between the two: it records requests and uploads, and its
 * switches hold, fail, lose or alter an exchange. The fake client calls finish without waiting, so
 * a pass started on the scheduler runs to its end at once unless `hold` is set. Upload counts
 * carry much of the meaning, since account preparation and the end of a pass can each add one.
 */
#include "colony_link/colony_link_sync.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "colony_link/colony_link_reply_fixture.h"
#include "colony_link/colony_world_link.h"
#include "colony_link/i_colony_link_hud.h"
#include "engine/core/frame_time.h"
#include "engine/core/routine_scheduler.h"
#include "engine/json/json_record.h"
#include "testing/fake_world_server.h"

namespace QuarnHalvane::ColonyLink {
namespace {

using QuarnHalvane::Testing::FakeWorldServer;
using Testing::Account;
using Testing::HuntOrder;
using Testing::LinkedColony;

constexpr const char* Bearer = "bearer-1";
constexpr const char* Creature = "frontier-creature-7";

Core::FrontierSpawn CreatureSpawn(const char* id) {
  Core::FrontierSpawn spawn;
  spawn.Id = id;
  spawn.Kind = "creature";
  spawn.Level = 1;
  spawn.X = 130;
  spawn.Y = 100;
  // Far beyond the 120 by which the tests advance the server, so the creature does not expire
  // during a hunt.
  spawn.ExpiresAt = FakeWorldServer::Start + 21'600;
  return spawn;
}

// A hunt from `slot`, paid by the server.
Core::ColonyDispatch Hunt(std::string id, int32_t slot, const char* target = Creature) {
  // With the default target the server finds the creature; a target it was never given makes it
  // refuse the order.
  Core::ColonyDispatch order = HuntOrder(1, std::move(id));
  order.Slot = slot;
  order.Target = target;
  return order;
}

constexpr const char* Offline = "Sunucuya ulaşılamadı.";

// The HUD as the sync sees it, talking to the fake world server directly.
struct FakeHud final : IColonyLinkHud {
  // Protocol 1 is the least a pass needs to get past its first checks. `colony` is a reference to
  // the fixture's pointer, so replacing the colony there changes Link and Session here at once.
  FakeHud(FakeWorldServer& server, std::unique_ptr<LinkedColony>& colony) : server(server), colony(colony) {
    Core::TestWorldState state;
    state.ColonyLinkProtocol = 1;
    home = state;
  }

  ColonyWorldLink* Link() override { return linkGone ? nullptr : colony->link.get(); }
  // The address serves as the session's identity, so a new LinkedColony counts as a new session.
  const void* Session() override { return &colony->session; }
  bool SessionReady() override { return true; }
  bool UsesFakeClock() override { return fakeClock; }
  bool ServerColonyEconomy() override { return true; }
  bool English() override { return english; }
  double RealTime() override { return now; }

  const Core::TestWorldState* HomeState() override { return home ? &*home : nullptr; }
  void SetHomeState(Core::TestWorldState state, std::string colonyId) override {
    home = std::move(state);
    homeColony = std::move(colonyId);
  }
  void SetChatState(std::optional<Core::WorldChatReply>) override {}
  bool HomeBusy() override { return homeBusy; }
  void SetHomeBusy(bool value) override { homeBusy = value; }
  std::optional<std::string> HomeError() override { return homeError; }
  void SetHomeError(std::optional<std::string> value) override { homeError = std::move(value); }
  double HomePollAt() override { return pollAt; }
  void SetHomePollAt(double value) override { pollAt = value; }
  bool DispatchPreparing() override { return dispatchPreparing; }
  bool PvpSyncBusy() override { return pvpSyncBusy; }
  void RecordRejected(const std::string& message) override { rejected.push_back(message); }

  bool HomeAdminEnabled() override { return admin; }
  bool HomePlayerReady() override { return playerReady; }
  std::string Bearer() override { return bearer; }
  // Fixed to the one test account, so replies count as the player's own under either bearer.
  std::string PlayerId() override { return Account; }

  bool CanStartBackground() override { return true; }
  bool ClientBusy() override { return clientBusy; }
  bool CanUploadWorld() override { return true; }
  std::optional<std::string> ClientError() override { return clientError; }
  Engine::Routine RequestState() override {
    return Step([this] { ++stateRequests; });
  }
  bool HasProgress() override { return progress; }
  // Protocol 0, together with no pending committee, alliance, progress or PvP work, reduces
  // account preparation to the state request and one upload. The upload counts in the tests rely
  // on this.
  int32_t ColonyPvpProtocol() override { return 0; }
  std::optional<std::string> PendingCommitteeAction() override { return std::nullopt; }
  Engine::Routine CompleteCommittee() override {
    return Step([] {});
  }
  void SetCommitteeReturn(std::string) override {}
  bool HasPendingAlliance() override { return false; }
  Engine::Routine CompleteAlliance() override {
    return Step([] {});
  }
  bool HasPendingProgress() override { return false; }
  Engine::Routine UploadWorld() override {
    // The save is recorded even when the upload is set to fail, so `uploads` counts attempts.
    return Step([this] {
      uploads.push_back(colony->Saved());
      clientError = uploadError;
    });
  }
  bool HasPendingPvp() override { return false; }
  Engine::Routine SyncPvp() override {
    return Step([] {});
  }

  Engine::Routine SendColonyLink(const Core::ColonyLinkRequest& request, LinkDone done) override {
    return Exchange(request, std::move(done));
  }

  // Clears the previous client error first, so that a failure set by one call is not read as the
  // result of the next.
  Engine::Routine Step(std::function<void()> action) {
    clientError.reset();
    action();
    co_return;
  }
  // Takes the request by value because the routine may wait and must not depend on the caller's
  // object.
  Engine::Routine Exchange(Core::ColonyLinkRequest request, LinkDone done) {
    // Recorded before any switch is looked at, so held, failed and lost requests all show up in
    // `sent`.
    sent.push_back(request);
    if (hold) co_await Engine::WaitUntil([this] { return !hold; });
    // A failure here comes before the server is called, so the server never learns of the order.
    if (fail) {
      if (std::optional<std::string> failure = fail(request)) {
        done(std::nullopt, failure);
        co_return;
      }
    }
    std::optional<Core::ColonyLinkReply> reply = server.ColonyLink(bearer, request);
    // Unlike `fail`, this comes after the server has handled the request. Plain requests still get
    // their answer.
    if (loseReply && request.Dispatch) {
      // The server took the request; the game ended before the answer came.
      done(std::nullopt, std::string(Offline));
      co_return;
    }
    // Changes only the copy on its way to the sync; the server's own record stays as it is.
    if (alter && reply) alter(*reply);
    done(std::move(reply), std::nullopt);
  }

  FakeWorldServer& server;
  // A reference to the owner rather than to the colony, so tests can swap the colony in the middle
  // of a pass.
  std::unique_ptr<LinkedColony>& colony;
  bool linkGone = false;
  bool fakeClock = false;
  bool english = false;
  double now = 1000;
  std::optional<Core::TestWorldState> home;
  std::string homeColony;
  bool homeBusy = false;
  std::optional<std::string> homeError;
  double pollAt = 0;
  bool dispatchPreparing = false;
  bool pvpSyncBusy = false;
  std::vector<std::string> rejected;
  bool admin = false;
  bool playerReady = true;
  std::string bearer = "bearer-1";
  bool clientBusy = false;
  std::optional<std::string> clientError;
  std::optional<std::string> uploadError;
  bool progress = true;
  int stateRequests = 0;
  std::vector<std::string> uploads;
  std::vector<Core::ColonyLinkRequest> sent;
  bool hold = false;
  bool loseReply = false;
  // Returns the failure text, or nothing to let the request through. Some tests use it merely as a
  // hook that runs just before the server is called.
  std::function<std::optional<std::string>(const Core::ColonyLinkRequest&)> fail;
  std::function<void(Core::ColonyLinkReply&)> alter;
};

struct SyncFixture : ::testing::Test {
  SyncFixture() {
    server.AddAccount(Bearer, Account);
    // The only creature the server knows, which is why hunts for "frontier-creature-gone" are
    // refused.
    server.AddSpawn(CreatureSpawn(Creature));
  }

  // Builds a whole new colony with its own link and session, while the sync keeps its view and
  // checkpoint from earlier passes.
  void Pending(std::vector<Core::ColonyDispatch> orders) { colony = std::make_unique<LinkedColony>(std::move(orders)); }

  // Runs a pass to its end (or its first wait); whether `done` ran.
  bool Pass(std::optional<std::string> rallyAction = std::nullopt) {
    bool ran = false;
    done = false;
    // The handle is kept so that a test can stop a pass that is still waiting.
    last = scheduler.Start(nullptr, sync.SyncColonyLink([this] { done = true; }, std::move(rallyAction)));
    ran = done;
    return ran;
  }
  std::vector<std::string> Sent(size_t from = 0) const {
    std::vector<std::string> ids;
    // `from` cuts off earlier passes: with three requests already recorded, Sent(3) lists only
    // what the next pass sent.
    for (size_t i = from; i < hud.sent.size(); ++i)
      ids.push_back(hud.sent[i].Dispatch ? hud.sent[i].Dispatch->Id : "plain");
    return ids;
  }
  // Fails only the request carrying this order; the plain request and other orders go through.
  static std::function<std::optional<std::string>(const Core::ColonyLinkRequest&)> FailFor(std::string id) {
    return [id](const Core::ColonyLinkRequest& request) -> std::optional<std::string> {
      if (request.Dispatch && request.Dispatch->Id == id) return std::string(Offline);
      return std::nullopt;
    };
  }

  FakeWorldServer server;
  // Declaration order matters from here on: the HUD refers to the server and this pointer, the
  // sync to the HUD, and the scheduler to the time, so each must be built after what it refers to.
  std::unique_ptr<LinkedColony> colony = std::make_unique<LinkedColony>();
  FakeHud hud{server, colony};
  ColonyLinkSync sync{hud};
  Engine::FrameTime time;
  Engine::RoutineScheduler scheduler{time};
  Engine::RoutineHandle last;
  bool done = false;
};

using Ids = std::vector<std::string>;

TEST_F(SyncFixture, WithNothingPendingAPassSendsOnePlainRequestAndAdoptsTheReply) {
  EXPECT_TRUE(Pass());
  EXPECT_EQ(Sent(), Ids{"plain"});
  EXPECT_EQ(hud.homeError, std::nullopt);
  ASSERT_TRUE(sync.ColonyReply());
  EXPECT_EQ(sync.HomeColonyId(), Account);
  EXPECT_EQ(hud.homeColony, Account);
  EXPECT_TRUE(sync.ColonyLinked());
  EXPECT_FALSE(hud.homeBusy);
  EXPECT_FALSE(colony->link->NetworkBusy());
  // The clock stands at 1000, so the next poll is set for 1060.
  EXPECT_EQ(hud.pollAt, hud.now + 60);
  EXPECT_EQ(hud.stateRequests, 1);
}

TEST_F(SyncFixture, OrdersTheLastReplyListsAreNotSentAgain) {
  Pending({Hunt("hunt-1", 1), Hunt("hunt-2", 2), Hunt("hunt-3", 3)});
  // The first pass gets hunt-1 taken up, then loses its connection at hunt-2.
  hud.fail = FailFor("hunt-2");
  Pass();
  EXPECT_EQ(Sent(), (Ids{"plain", "hunt-1", "hunt-2"}));
  EXPECT_EQ(hud.homeError, Offline);
  // hunt-1 was taken up but stays pending until its fleet returns. Only its listing in a reply
  // keeps it from being sent again.
  EXPECT_EQ(colony->link->State().Pending->size(), 3u);

  hud.fail = nullptr;
  const size_t before = hud.sent.size();
  EXPECT_TRUE(Pass());
  // The plain reply lists hunt-1, so the walk passes over it and carries on with the order that
  // failed.
  EXPECT_EQ(Sent(before), (Ids{"plain", "hunt-2", "hunt-3"}));
  EXPECT_EQ(hud.homeError, std::nullopt);
  EXPECT_EQ(server.Expeditions().size(), 3u);
}

TEST_F(SyncFixture, AnOrderTheFirstReplySettlesIsNotSent) {
  Pending({Hunt("hunt-1", 1)});
  // The server took it up in an earlier session and the fleet is home again.
  server.ColonyLink(Bearer, colony->link->Capture(&colony->link->State().Pending->at(0), nullptr));
  // Long enough for the fleet to come home. The request above went straight to the server, so the
  // link has seen no answer and still holds the order as pending.
  server.Advance(120);
  EXPECT_TRUE(Pass());
  EXPECT_EQ(Sent(), Ids{"plain"});
  EXPECT_TRUE(colony->link->State().Pending->empty());
  EXPECT_TRUE(colony->link->State().Applied->Contains("hunt-1"));
}

TEST_F(SyncFixture, ARejectionStopsTheWalkWithItsNoticeAndSkipsTheUpload) {
  Pending({Hunt("hunt-1", 1, "frontier-creature-gone"), Hunt("hunt-2", 2)});
  EXPECT_TRUE(Pass());
  // The refusal of hunt-1 sets the HUD's error, which ends the walk before hunt-2.
  EXPECT_EQ(Sent(), (Ids{"plain", "hunt-1"}));
  const std::string notice = "Av hedefi artık burada değil. Yeni bir hedef ara.\nGönderim ücreti alınmadı.";
  EXPECT_EQ(hud.homeError, notice);
  EXPECT_EQ(hud.rejected, Ids{notice});
  // The account preparation uploaded; the end of the pass did not.
  EXPECT_EQ(hud.uploads.size(), 1u);
  // The refused order is settled; the one behind it goes in the next pass.
  EXPECT_EQ(colony->link->State().Pending->size(), 1u);
  const size_t before = hud.sent.size();
  Pass();
  EXPECT_EQ(Sent(before), (Ids{"plain", "hunt-2"}));
  EXPECT_EQ(hud.homeError, std::nullopt);
}

TEST_F(SyncFixture, TheFeeLineIsAddedOnlyWhenNoFeeWasTaken) {
  struct Case {
    bool english;
    bool debited;
    const char* notice;
  };
  const Case cases[] = {
      {false, false, "Av hedefi artık burada değil. Yeni bir hedef ara.\nGönderim ücreti alınmadı."},
      {true, false, "The hunt target is no longer here. Search for another target.\nNo dispatch fee was charged."},
      {false, true, "Av hedefi artık burada değil. Yeni bir hedef ara."},
      {true, true, "The hunt target is no longer here. Search for another target."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    // Each case needs its own id because the server lives through the loop and takes an order only
    // once: "hunt-tr", "hunt-en", "hunt-tr-paid", "hunt-en-paid".
    const std::string id = std::string("hunt-") + (c.english ? "en" : "tr") + (c.debited ? "-paid" : "");
    // A receipt on a refused server-paid hunt is refused by the link, so the paid case is a
    // hunt the colony paid for itself.
    Core::ColonyDispatch order = Hunt(id, 1, "frontier-creature-gone");
    if (c.debited) order.FluxProtocol207 = 0;
    Pending({order});
    hud.english = c.english;
    // Puts a receipt on the refused expedition, so that only the fee line separates the paid cases
    // from the unpaid ones.
    hud.alter = [&c](Core::ColonyLinkReply& reply) {
      if (!c.debited) return;
      for (Core::ColonyExpedition& expedition : reply.Expeditions)
        if (expedition.Error) expedition.FluxDebit207 = Core::ColonyFluxDebit207{};
    };
    Pass();
    EXPECT_EQ(hud.homeError, c.notice);
  }
}

TEST_F(SyncFixture, ANewHuntDebitForcesTheUploadAtTheEnd) {
  Pending({Hunt("hunt-1", 1)});
  EXPECT_TRUE(Pass());
  EXPECT_EQ(hud.homeError, std::nullopt);
  // One upload readies the account, the debit the server took makes the second.
  EXPECT_EQ(hud.uploads.size(), 2u);
  // Seen again in the next pass, the same debit is not new.
  hud.now += 10;
  // At 1010 the preparation skips its upload as well, since the first pass set the next one for
  // 1060.
  Pass();
  EXPECT_EQ(hud.uploads.size(), 2u);
}

TEST_F(SyncFixture, WithinAMinuteOfAnUploadAnUnchangedLinkIsNotUploadedAgain) {
  Pass();
  ASSERT_EQ(hud.uploads.size(), 1u);
  // The first upload at 1000 is good until 1060, so 1059 is the last whole second that skips it.
  hud.now += 59;
  Pass();
  EXPECT_EQ(hud.uploads.size(), 1u);
  // Exactly 1060: the comparison is strict, so the upload is due again.
  hud.now += 1;
  Pass();
  EXPECT_EQ(hud.uploads.size(), 2u);
}

TEST_F(SyncFixture, ANewBearerConfirmsTheServersStateAgainFirst) {
  Pass();
  Pass();
  EXPECT_EQ(hud.stateRequests, 1);
  hud.bearer = "bearer-2";
  // The new bearer belongs to the same account, so only the change of bearer can cause the second
  // state request.
  server.AddAccount("bearer-2", Account);
  Pass();
  EXPECT_EQ(hud.stateRequests, 2);
}

TEST_F(SyncFixture, AccountPreparationFailuresEndThePassWithTheirNotice) {
  struct Case {
    const char* name;
    std::function<void(FakeHud&)> set;
    const char* notice;
  };
  const Case cases[] = {
      {"no server colony", [](FakeHud& h) { h.progress = false; },
       "Hesap ekranından sıfırdan kolonini başlat. Yerel test kaydı aktarılmadı."},
      {"not signed in", [](FakeHud& h) { h.playerReady = false; }, "Ortak dünya hesabına giriş yap."},
      {"upload fails", [](FakeHud& h) { h.uploadError = "Kayıt yüklenemedi."; }, "Kayıt yüklenemedi."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh HUD and sync for each case, so that no remembered bearer or checkpoint lets a step
    // be skipped.
    FakeHud fresh(server, colony);
    ColonyLinkSync pass(fresh);
    c.set(fresh);
    bool ran = false;
    scheduler.Start(nullptr, pass.SyncColonyLink([&ran] { ran = true; }));
    // Failed preparation still runs `done`, and it still moves the poll time on, as checked below.
    EXPECT_TRUE(ran);
    EXPECT_EQ(fresh.homeError, c.notice);
    EXPECT_TRUE(fresh.sent.empty());
    EXPECT_FALSE(fresh.homeBusy);
    EXPECT_EQ(fresh.pollAt, fresh.now + 60);
  }
}

TEST_F(SyncFixture, OperatorModePreparesNothingAndUploadsNothing) {
  Pending({Hunt("hunt-1", 1)});
  hud.admin = true;
  EXPECT_TRUE(Pass());
  EXPECT_EQ(hud.stateRequests, 0);
  EXPECT_TRUE(hud.uploads.empty());
  // Only the preparation and the closing upload are left out; orders are sent as usual.
  EXPECT_EQ(Sent(), (Ids{"plain", "hunt-1"}));
}

TEST_F(SyncFixture, APlainLeaveIsRefusedEvenWhenTheServerSupportsTheBoundOne) {
  // The leave protocol is known only from a reply, so one pass has to come first.
  Pass();
  ASSERT_EQ(sync.ColonyReply()->RallyLeaveProtocol208, 1);
  const size_t before = hud.sent.size();
  EXPECT_TRUE(Pass("leave"));
  EXPECT_EQ(hud.homeError, "Güvenli rally ayrılması için sunucu güncellenmeli. Listeyi yenileyip yeniden dene.");
  // The refusal comes before any request, so nothing new was sent.
  EXPECT_EQ(hud.sent.size(), before);
  EXPECT_TRUE(Pass("leave-bound"));
  EXPECT_EQ(hud.homeError, std::nullopt);
  ASSERT_EQ(hud.sent.size(), before + 1);
  EXPECT_EQ(hud.sent.back().RallyAction, "leave-bound");
}

TEST_F(SyncFixture, WithoutTheLinkProtocolThePassAsksForAServerUpdate) {
  hud.home->ColonyLinkProtocol = 0;
  EXPECT_TRUE(Pass());
  EXPECT_EQ(hud.homeError, "Gerçek filo bağlantısı için sunucu güncellemesi gerekiyor.");
  EXPECT_TRUE(hud.sent.empty());
  // The busy check precedes the protocol check, so this pass leaves silently: no notice and no
  // `done`, although the protocol is still 0.
  hud.homeBusy = true;
  hud.homeError.reset();
  EXPECT_FALSE(Pass());
  EXPECT_EQ(hud.homeError, std::nullopt);
}

TEST_F(SyncFixture, AFailedRequestKeepsTheOrdersAndTheViewAndSkipsTheUpload) {
  Pass();
  Pending({Hunt("hunt-1", 1)});
  // At 1120 the first pass's upload has run out, so preparation uploads again. That makes two, and
  // the failed walk adds none.
  hud.now += 120;
  hud.fail = FailFor("hunt-1");
  Pass();
  EXPECT_EQ(hud.homeError, Offline);
  EXPECT_EQ(colony->link->State().Pending->size(), 1u);
  // The view is the plain reply's, and only the account preparation uploaded.
  ASSERT_TRUE(sync.ColonyReply());
  EXPECT_TRUE(sync.ColonyReply()->Expeditions.empty());
  EXPECT_EQ(hud.uploads.size(), 2u);
  EXPECT_FALSE(hud.homeBusy);
  EXPECT_FALSE(colony->link->NetworkBusy());
}

TEST_F(SyncFixture, AReplyAfterTheLinkChangedIsDropped) {
  Pending({Hunt("hunt-1", 1)});
  hud.hold = true;
  // Returns at the held plain request, with the account already prepared and both busy flags up.
  Pass();
  ASSERT_TRUE(hud.homeBusy);
  EXPECT_TRUE(colony->link->NetworkBusy());
  // A staged world replaced the session while the request was out.
  std::unique_ptr<LinkedColony> old = std::move(colony);
  // The old colony is kept alive in `old`, so the new session cannot share its address and the old
  // orders can still be inspected.
  Pending({Hunt("hunt-1", 1)});
  hud.hold = false;
  scheduler.Run();
  // Dropping the reply still ends the pass in the normal way, `done` included.
  EXPECT_TRUE(done);
  EXPECT_FALSE(sync.ColonyReply());
  EXPECT_EQ(old->link->State().Pending->size(), 1u);
  EXPECT_FALSE(hud.homeBusy);
  // Only the account preparation uploaded, before the session changed.
  EXPECT_EQ(hud.uploads.size(), 1u);
}

TEST_F(SyncFixture, APassStoppedFromOutsideClearsItsFlags) {
  Pending({Hunt("hunt-1", 1)});
  hud.hold = true;
  Pass();
  ASSERT_TRUE(hud.homeBusy);
  hud.now += 5;
  scheduler.Stop(nullptr, last);
  EXPECT_FALSE(hud.homeBusy);
  EXPECT_FALSE(colony->link->NetworkBusy());
  // Counted from the moment of stopping: 1005 gives 1065. Only the guard can have set it, as the
  // routine never resumed.
  EXPECT_EQ(hud.pollAt, hud.now + 60);
  // Stopping destroys the waiting routine, so its `finish` is not reached.
  EXPECT_FALSE(done);
  EXPECT_EQ(colony->link->State().Pending->size(), 1u);
}

TEST_F(SyncFixture, RecallAnswersBecomeANoticeOrAnUpload) {
  Pending({Hunt("hunt-1", 1)});
  Pass();
  const size_t uploads = hud.uploads.size();
  ASSERT_EQ(colony->link->Recall("hunt-1"), std::nullopt);
  // Still within the minute, but the queued recall has changed the link's text, so preparation
  // uploads. The accepted answer then resets the checkpoint and brings the second upload.
  hud.now += 10;
  Pass();
  EXPECT_EQ(hud.homeError, std::nullopt);
  EXPECT_EQ(hud.sent.back().Recall->Mission, "hunt-1");
  // Accepted: the pass ends with an upload even though it has just uploaded.
  EXPECT_EQ(hud.uploads.size(), uploads + 2);

  // The server answers a recall of a fleet already on its way home with its refusal.
  hud.english = true;
  // The link queues this recall without objection; the refusal comes from the server in the next
  // pass.
  ASSERT_EQ(colony->link->Recall("hunt-1"), std::nullopt);
  ASSERT_EQ(colony->link->State().Recalls->size(), 1u);
  Pass();
  EXPECT_EQ(hud.homeError, "The fleet is already returning or has returned. Refresh the mission list.");
  ASSERT_FALSE(hud.rejected.empty());
  EXPECT_EQ(hud.rejected.back(), *hud.homeError);
}

// The link's saved section, as the game writes it and reads it back after a restart.
std::unique_ptr<ColonyWorldLink> Reloaded(LinkedColony& colony) {
  // Only the link is rebuilt from its saved text. The session and its mail carry on, so a second
  // settlement would show up there.
  Core::ColonyLinkSave saved;
  EXPECT_TRUE(Engine::Json::FromJsonText(colony.Saved(), saved).ok);
  return std::make_unique<ColonyWorldLink>(colony.session, std::move(saved));
}

TEST_F(SyncFixture, AGameKilledAfterSendingResendsTheSameOrderAndTheServerTakesItOnce) {
  Pending({Hunt("hunt-1", 1)});
  hud.loseReply = true;
  Pass();
  EXPECT_EQ(Sent(), (Ids{"plain", "hunt-1"}));
  ASSERT_EQ(server.Expeditions().size(), 1u);
  colony->link = Reloaded(*colony);
  // A restarted game has no earlier reply, so the sync must not remember that one listed the
  // order.
  sync.DropView();
  hud.loseReply = false;
  hud.now += 60;
  // The plain reply of the restarted game does not list the order (say, the server lists only
  // what changed), so the order goes again with the same id.
  hud.alter = [](Core::ColonyLinkReply& reply) {
    if (reply.Expeditions.size() == 1 && !reply.Expeditions[0].Complete) reply.Expeditions.clear();
  };
  bool plainSeen = false;
  // Used as a hook, since it fails nothing. It runs before `alter` is applied, so the order's own
  // reply arrives unaltered while the plain one is emptied.
  hud.fail = [&plainSeen, this](const Core::ColonyLinkRequest& request) -> std::optional<std::string> {
    if (!request.Dispatch) plainSeen = true;
    if (request.Dispatch) hud.alter = nullptr;
    return std::nullopt;
  };
  const size_t before = hud.sent.size();
  Pass();
  EXPECT_TRUE(plainSeen);
  EXPECT_EQ(Sent(before), (Ids{"plain", "hunt-1"}));
  EXPECT_EQ(hud.sent.back().Dispatch->Id, "hunt-1");
  // Taken up and debited once; pending until the fleet comes home.
  EXPECT_EQ(server.Expeditions().size(), 1u);
  // The hunt costs 10; an order taken twice would leave the account 20 short.
  EXPECT_EQ(server.FluxOf(Account)->Current, FakeWorldServer::StartingFlux - 10);
  EXPECT_EQ(colony->link->State().Pending->size(), 1u);
  EXPECT_EQ(hud.homeError, std::nullopt);
}

TEST_F(SyncFixture, AGameKilledAfterApplyingAndSavingSendsNothingTwiceAndFilesNoSecondMail) {
  Pending({Hunt("hunt-1", 1)});
  Pass();
  server.Advance(120);
  hud.now += 60;
  // This pass settles the return and files the mail, which leaves nothing pending to be sent after
  // the reload.
  Pass();
  ASSERT_TRUE(colony->link->State().Pending->empty());
  const size_t mails = colony->session.mail.Messages().size();
  ASSERT_GE(mails, 1u);
  colony->link = Reloaded(*colony);
  sync.DropView();
  hud.now += 60;
  const size_t before = hud.sent.size();
  Pass();
  EXPECT_EQ(Sent(before), (Ids{"plain"}));
  EXPECT_EQ(hud.homeError, std::nullopt);
  EXPECT_EQ(colony->session.mail.Messages().size(), mails);
  EXPECT_EQ(server.Expeditions().size(), 1u);
}

TEST_F(SyncFixture, AReplyDeliveredTwiceSettlesTheReturnOnce) {
  Pending({Hunt("hunt-1", 1)});
  Pass();
  server.Advance(120);
  std::optional<Core::ColonyLinkReply> twice;
  // Keeps a copy of each reply as delivered; the last one is the reply that brings the fleet home.
  hud.alter = [&twice](Core::ColonyLinkReply& reply) { twice = reply; };
  hud.now += 60;
  Pass();
  const size_t mails = colony->session.mail.Messages().size();
  const std::string settled = colony->Saved();
  ASSERT_TRUE(twice);
  // Goes straight to the link, past the sync, so the link's own handling of a repeated reply is
  // what is tested.
  colony->link->Apply(&*twice, std::nullopt);
  // Comparing the whole saved text catches any change to the link's state, not just a second mail.
  EXPECT_EQ(colony->Saved(), settled);
  EXPECT_EQ(colony->session.mail.Messages().size(), mails);
}

TEST_F(SyncFixture, TheTickStartsAPassOnlyWhenOneIsDue) {
  struct Case {
    const char* name;
    std::function<void(FakeHud&)> set;
    bool starts;
  };
  const Case cases[] = {
      {"due", [](FakeHud&) {}, true},
      {"debug clock", [](FakeHud& h) { h.fakeClock = true; }, false},
      {"dispatch being prepared", [](FakeHud& h) { h.dispatchPreparing = true; }, false},
      {"colony-attack sync", [](FakeHud& h) { h.pvpSyncBusy = true; }, false},
      {"exchange in flight", [](FakeHud& h) { h.homeBusy = true; }, false},
      {"before the poll time", [](FakeHud& h) { h.pollAt = h.now + 1; }, false},
      {"not signed in", [](FakeHud& h) { h.playerReady = false; }, false},
      {"operator mode",
       [](FakeHud& h) {
         h.playerReady = false;
         h.admin = true;
       },
       true},
      {"old server", [](FakeHud& h) { h.home->ColonyLinkProtocol = 0; }, false},
      {"no link", [](FakeHud& h) { h.linkGone = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHud fresh(server, colony);
    ColonyLinkSync pass(fresh);
    c.set(fresh);
    // The routine is never started: its validity alone tells whether a pass was due, so a null
    // `done` is enough.
    Engine::Routine tick = pass.TickColonyLink(nullptr);
    EXPECT_EQ(tick.IsValid(), c.starts);
  }
}

}  // namespace
}  // namespace QuarnHalvane::ColonyLink
