/*
 * Checks how a colony action, a unit collection and a verified production start run against a real
 * HUD and session, with a fake server client that answers only when told to. A test builds the
 * HUD, answers its first refresh, sets busy or pending state, calls the road, and then answers and
 * steps frames by hand. What happens before the first frame can thus be told from what happens
 * after it. The client's recorded commands, the HUD's busy flags, the economy error, the redraw
 * count and the open sheet's notices show the outcome. Tests that build a HUD per case also use
 * their own save folder and frame driver, because a session loads what an earlier one saved.
 */
#include "ui/hud/roads/colony_action_road.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/save/game_save_data.h"
#include "core/save/population_save_data.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "session/save_service.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/frame_driver.h"
#include "testing/phone_screen.h"
#include "testing/scoped_data_folder.h"
#include "testing/server_colony_economy_seam.h"
#include "testing/shipped_game_data.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/alliance_economy_hooks.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/kit/asset_pictures.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;

// The expected notices are the Turkish wording, which is why Start switches the English setting
// off. They are compared as whole strings, so a changed text in the HUD has to be changed here
// too.
constexpr const char* CommandFailed = "İşlem tamamlanamadı. Tekrar dene.";
constexpr const char* CollectFailed = "Teslim alınamadı. Tekrar dene.";

// Builds an object with a single field: Payload("job", "job-1") is {"job":"job-1"}. The same
// helper makes both what is sent and what is expected.
Engine::Json::Value Payload(const char* name, Engine::Json::Value value) {
  Engine::Json::Object object;
  object.Set(name, std::move(value));
  return Engine::Json::Value(std::move(object));
}

// The HUD over the shipped colony with a server client whose answers the test gives.
class ColonyActionRoadTest : public ::testing::Test {
 public:
  ColonyActionRoadTest() { Testing::UsePhoneScreen(); }

  // The order matters: the session exists before the HUD, the client is attached before the first
  // frame, and the HUD is asked whether it is built only after that frame. A failed ASSERT leaves
  // only this helper, so the calling test still runs on.
  void Start(bool withClient = true) {
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, 0);
    session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    hud = ColonyHud::Create(state, {});
    if (withClient) hud->SetRemote(&client);
    frames.Step(0.05);
    ASSERT_TRUE(hud->Built());
    // Without this the HUD's own refresh would be first in line, and a test's AnswerNext would
    // answer it instead of the command under test.
    Drain(frames);
  }
  // Answers every request in flight (the HUD's first background refresh among them).
  void Drain(Testing::FrameDriver& runtime) {
    while (client.InFlight() > 0) client.AnswerNext();
    // The answers alone do not show their effect; a frame lets the routines that waited for them
    // go on. The driver is a parameter because some tests step one of their own.
    runtime.Step(0.02);
  }
  ColonyActionRoad& Road() { return hud->Actions(); }
  HudContext& C() { return hud->Context(); }
  HudBusyFlags& Busy() { return C().Busy(); }
  // At 0.02 seconds a frame, the tests that use it stay far below the 25 second collection
  // deadline, so a collection that ends here ended for another reason.
  void Frame() { frames.Step(0.02); }

  // A sheet whose redraw counts and draws it again under the same title.
  std::function<void()> OpenCountingSheet(const std::string& title = "Test") {
    // The title is captured by value because the returned function outlives this call's parameter.
    auto draw = [this, title] {
      ++redraws;
      hud->Sheets().OpenSheet(title);
    };
    // The first opening bypasses the counting function, so `redraws` stays 0 until the road itself
    // redraws.
    hud->Sheets().OpenSheet(title);
    return draw;
  }
  // The notices of the open sheet.
  std::vector<std::string> Notices() {
    // An empty result has two meanings: no sheet is open, or the open sheet carries no notice. A
    // test that must tell them apart also looks at Content() or Modal().
    std::vector<std::string> texts;
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    if (!rows) return texts;
    for (size_t i = 0; i < rows->GetGameObject().ChildCount(); ++i)
      if (GameObject* row = rows->GetGameObject().Child(i); row && row->Name() == "Notice")
        if (GameObject* message = row->FindChild("Message"))
          texts.push_back(message->GetComponent<Engine::UI::Text>()->GetText());
    return texts;
  }

  // The first production lane, holding `job`: finished, or for a server-owned lane running past
  // its end (which reads as ready).
  const Economy::ProductionLane& LaneWithJob(const std::string& job, bool serverOwned = false,
                                             Core::ProductionLaneState laneState = Core::ProductionLaneState::Collect) {
    // The lane is filled the way a saved game fills it, through LoadFrom, so no production has to
    // be started or waited for. Only this one row is loaded.
    Economy::UnitProductionService& lanes = *session->UnitProduction();
    const Economy::ProductionLane& first = lanes.Lanes()[0];
    Core::ProductionLaneSaveData row;
    row.LaneId = first.LaneId();
    row.ServerOwned = serverOwned;
    row.UnitId = "Unit_Raider";
    row.Quantity = 5;
    row.JobId = job;
    const int64_t now = session->Clock()->Now();
    row.StartedAt = now - 100;
    // Only a local lane in state Active gets a future end, now + 3600, and so is not ready. A
    // server-owned Active lane and a lane in state Collect both get now - 1, one second past their
    // end.
    row.CompletesAt = laneState == Core::ProductionLaneState::Active && !serverOwned ? now + 3600 : now - 1;
    row.State = laneState;
    Core::UnitProductionSaveData saved;
    saved.Lanes.push_back(row);
    lanes.LoadFrom(session->Fleet(), &saved);
    return lanes.Lanes()[0];
  }
  // Looks the first lane up anew on each call, so that no test has to keep a reference across
  // another LoadFrom.
  const Economy::ProductionLane& Lane() { return session->UnitProduction()->Lanes()[0]; }

  // Members are destroyed in reverse order, so the client, whose address the HUD is given,
  // outlives the frame driver declared after it.
  Testing::FakeArenaRemoteClient client;
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  HudProcessState state;
  Engine::LogCapture log;
  QuarnHalvane::Session::GameSession* session = nullptr;
  ColonyHud* hud = nullptr;
  int redraws = 0;
};

// Covers the road's three outcomes: left to the caller, sent as a command, or taken and dropped. A
// dropped action must still return true, since false tells the screen to apply its own rule and
// save.
TEST_F(ColonyActionRoadTest, TheRoadTakesAnActionOnTheRoadItsStateNames) {
  struct Case {
    const char* what;
    bool withClient;
    bool configured;
    bool serverOwned;
    std::function<void(Testing::FakeArenaRemoteClient&, HudBusyFlags&)> set;
    // What ColonyAction returns. Together with `command` it tells the outcomes apart: false and
    // false is the offline rule, true and true a sent command, true and false a dropped action.
    bool taken;
    bool command;
  };
  const auto nothing = [](Testing::FakeArenaRemoteClient&, HudBusyFlags&) {};
  // The two refresh-like rows differ in one flag: `busy` with `backgroundRefresh` still sends the
  // command, while `busy` alone drops it. The last three rows each set one command flag, so each
  // is shown to be enough to stop the action.
  const std::vector<Case> cases = {
      {"offline, no client: the screen's rule", false, false, false, nothing, false, false},
      {"offline, a client without a server: the screen's rule", true, false, false, nothing, false, false},
      {"a server-owned economy without a server: taken, nothing done", true, false, true, nothing, true, false},
      {"a server-owned economy and no client at all", false, false, true, nothing, true, false},
      {"configured and idle: the command", true, true, false, nothing, true, true},
      {"configured, busy with a background refresh: the command", true, true, true,
       [](Testing::FakeArenaRemoteClient& c, HudBusyFlags&) { c.busy = c.backgroundRefresh = true; }, true, true},
      {"configured, busy with a request: dropped", true, true, false,
       [](Testing::FakeArenaRemoteClient& c, HudBusyFlags&) { c.busy = true; }, true, false},
      {"a colony command running: dropped", true, true, false,
       [](Testing::FakeArenaRemoteClient& c, HudBusyFlags&) { c.colonyCommandBusy = true; }, true, false},
      {"a captain command running: dropped", true, true, false,
       [](Testing::FakeArenaRemoteClient& c, HudBusyFlags&) { c.captainCommandBusy = true; }, true, false},
      {"a HUD economy call running: dropped", true, true, false,
       [](Testing::FakeArenaRemoteClient&, HudBusyFlags& b) { b.allianceEconomyBusy = true; }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own, so that no case loads the save of the one before.
    Testing::ScopedDataFolder caseFolder;
    // The case has its own driver, and the fixture's `frames` is not stepped here.
    Testing::FrameDriver runtime;
    client = Testing::FakeArenaRemoteClient();
    client.configured = c.configured;
    session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    // Set before the HUD is created, so the HUD finds the economy's owner already decided when it
    // builds itself.
    Testing::ServerColonyEconomySeam::Set(*session, c.serverOwned);
    ColonyHud* built = ColonyHud::Create(state, {});
    if (c.withClient) built->SetRemote(&client);
    runtime.Step(0.05);
    ASSERT_TRUE(built->Built());
    Drain(runtime);
    // The state goes on last, after the drain, and no frame runs between it and the action, so the
    // road reads exactly these flags.
    c.set(client, built->Context().Busy());
    const Engine::Json::Value data = Payload("research", "R_Mining");
    EXPECT_EQ(built->Actions().ColonyAction("research", data, {}), c.taken);
    // No frame has been stepped since the call, so a command must have reached the client by the
    // time ColonyAction returns.
    ASSERT_EQ(client.colonyCommands.size(), c.command ? 1u : 0u);
    if (c.command) {
      EXPECT_EQ(client.colonyCommands[0].action, "research");
      EXPECT_EQ(client.colonyCommands[0].values, data);
      EXPECT_EQ(client.colonyCommands[0].operation, "colony");
      EXPECT_FALSE(client.colonyCommands[0].intentCheck);
    }
    // The HUD is destroyed and a frame stepped while this case's driver and folder still exist;
    // both leave scope at the end of the loop body.
    Engine::Object::Destroy(&built->GetGameObject());
    runtime.Step(0.05);
  }
}

// The crate rules read an object whatever the caller passed: null becomes {}, an object stays as
// it is, and an array is replaced by {}.
TEST_F(ColonyActionRoadTest, APayloadReachesTheCratesAsAnObjectAndARecordTravelsByItsFields) {
  EXPECT_EQ(ColonyActionRoad::InputOf(Engine::Json::Value()), Engine::Json::Value(Engine::Json::Object()));
  EXPECT_EQ(ColonyActionRoad::InputOf(Payload("building", "b-1")), Payload("building", "b-1"));
  EXPECT_EQ(ColonyActionRoad::InputOf(Engine::Json::Value(Engine::Json::Array{Engine::Json::Value(3)})),
            Engine::Json::Value(Engine::Json::Object()));
  // Exactly one warning for the three calls above: the array causes it, while null is an ordinary
  // "no payload" and stays quiet.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[ColonyHud] An action's payload is not an object"), 1);

  Start();
  Core::PopulationShares shares;
  shares.Workers = 70;
  shares.Military = 30;
  // Any record with a field table; the population screen wraps its draft in "shares" itself.
  ASSERT_TRUE(Road().ColonyAction("record", shares, {}));
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  // Fields the test did not set travel too, as 0, and in a fixed order. The text is compared
  // rather than the values, so a renamed, dropped or reordered field shows up.
  EXPECT_EQ(Engine::Json::WriteCompact(client.colonyCommands[0].values),
            R"({"Workers":70,"Engineers":0,"Scientists":0,"Nurses":0,"Military":30})");
}

// Walks all 1024 combinations of ten flags, because the gate and the road each decide for
// themselves and could drift apart in a combination nobody listed by hand.
TEST_F(ColonyActionRoadTest, WheneverTheRefreshGateAllowsAnEditTheRoadStartsTheCommand) {
  Start();
  // Every combination of what the gate and the road read; the screens disable their buttons by
  // the gate, so an action the gate lets through must never be dropped by the road.
  constexpr int Flags = 10;
  for (int bits = 0; bits < (1 << Flags); ++bits) {
    // Each bit of the counter is one flag. With bits = 5, flags 0 and 2 are on: the client is busy
    // and a colony command runs, while the other eight are off.
    const auto on = [bits](int flag) { return (bits >> flag & 1) != 0; };
    client.busy = on(0);
    client.backgroundRefresh = on(1);
    client.colonyCommandBusy = on(2);
    client.captainCommandBusy = on(3);
    Busy().allianceEconomyBusy = on(4);
    Testing::ServerColonyEconomySeam::Set(*session, on(5));
    client.hasPendingPvp = on(6);
    client.connection.PendingProgress =
        on(7) ? std::optional<Engine::Json::Value>(Engine::Json::Value(Engine::Json::Object())) : std::nullopt;
    client.connection.PendingColony =
        on(8) ? std::optional<Engine::Json::Value>(Payload("action", "build")) : std::nullopt;
    // A new view each round, so that nothing but the revision differs from one combination to the
    // next.
    client.view = Server::ArenaRemoteView();
    client.view->WorldRevision = on(9) ? 7 : 0;
    // Only one direction is checked: what the gate allows, the road must send. Combinations the
    // gate refuses are skipped, so a road that accepts more than the gate does not fail here.
    if (!hud->EditGates().CanEditDuringRefresh()) continue;
    SCOPED_TRACE(bits);
    // Commands pile up in the client over the rounds, so the count is compared with the one just
    // before the call.
    const size_t before = client.colonyCommands.size();
    EXPECT_TRUE(Road().ColonyAction("energy", Engine::Json::Value(Engine::Json::Object()), {}));
    EXPECT_EQ(client.colonyCommands.size(), before + 1);
    // The command is answered and finished within its round; left running, it would release the
    // busy flag in the middle of a later combination.
    client.AnswerNext();
    Frame();
    ASSERT_FALSE(Busy().allianceEconomyBusy);
  }
}

// Follows one command from start to end: the flag goes up and the old error goes away at the call,
// and the reply lowers the flag, sets the error and redraws once.
TEST_F(ColonyActionRoadTest, ACommandHoldsTheEconomyBusyAndReportsAFailureInThePlayersWords) {
  struct Case {
    const char* what;
    std::optional<std::string> failure;
    std::optional<std::string> error;
  };
  const std::vector<Case> cases = {
      {"success", std::nullopt, std::nullopt},
      {"a failure of the client's own", "HTTP 502: upstream", CommandFailed},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    redraws = 0;
    // Planted so that an empty error after the start proves it was cleared, and so that success
    // must not bring the old text back as a notice.
    C().SetAllianceEconomyError("an older failure");
    const std::function<void()> draw = OpenCountingSheet();
    const std::function<void()> redraw = [&] {
      // Checked from inside the redraw because the order counts: buttons are drawn by the edit
      // gate, so a flag still held at this moment would leave them drawn as disabled.
      EXPECT_FALSE(Busy().allianceEconomyBusy) << "the redrawn screen may act again";
      draw();
    };
    ASSERT_TRUE(Road().ColonyAction("energy", Payload("allocations", Engine::Json::Array{}), redraw));
    EXPECT_TRUE(Busy().allianceEconomyBusy);
    EXPECT_FALSE(C().AllianceEconomyError()) << "cleared as the command starts";
    EXPECT_FALSE(hud->EditGates().CanEditDuringRefresh());
    client.AnswerNext(c.failure);
    Frame();
    EXPECT_FALSE(Busy().allianceEconomyBusy);
    // The client's "HTTP 502: upstream" must not reach the player; the general sentence takes its
    // place.
    EXPECT_EQ(C().AllianceEconomyError(), c.error);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(Notices(), c.error ? std::vector<std::string>{*c.error} : std::vector<std::string>{});
  }
}

// A late reply must not draw over a screen the player has since moved to. The sheet at the start
// is compared with the one at the end, and "none at either time" counts as the same.
TEST_F(ColonyActionRoadTest, AReplyRedrawsOnlyTheSheetItStartedOn) {
  struct Case {
    const char* what;
    bool startWithSheet;
    std::function<void(ColonyHud&)> meanwhile;
    bool redrawn;
  };
  const std::vector<Case> cases = {
      {"the same sheet", true, [](ColonyHud&) {}, true},
      {"the sheet closed", true, [](ColonyHud& h) { h.Sheets().CloseSheet(); }, false},
      {"another sheet opened", true, [](ColonyHud& h) { h.Sheets().OpenSheet("Other"); }, false},
      {"no sheet before or after", false, [](ColonyHud&) {}, true},
      {"a sheet opened where none was", false, [](ColonyHud& h) { h.Sheets().OpenSheet("Other"); }, false},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    redraws = 0;
    hud->Sheets().CloseSheet();
    // Without a sheet the redraw only counts. Opening one here would turn the "no sheet before or
    // after" case into a different one.
    std::function<void()> redraw = [this] { ++redraws; };
    if (c.startWithSheet) redraw = OpenCountingSheet();
    ASSERT_TRUE(Road().ColonyAction("energy", Engine::Json::Value(), redraw));
    c.meanwhile(*hud);
    // Each case fails on purpose, so that a notice put on the wrong sheet would be seen.
    client.AnswerNext("timeout");
    Frame();
    EXPECT_EQ(redraws, c.redrawn ? 1 : 0);
    // A notice is expected only when the redraw ran and a sheet is there to carry it. For the same
    // sheet that makes one notice; with no sheet before or after, the redraw runs but Content() is
    // null and the list stays empty.
    EXPECT_EQ(Notices().empty(), !c.redrawn || !hud->Sheets().Content());
    // The flag falls in the cases without a redraw too; otherwise closing a sheet during a command
    // would lock the colony's other buttons.
    EXPECT_FALSE(Busy().allianceEconomyBusy);
  }
  // The next sheet opens as always once the command has ended.
  hud->Sheets().OpenSheet("After");
  EXPECT_NE(hud->Sheets().Modal(), nullptr);
  EXPECT_TRUE(Notices().empty());
}

// Runs both routines at the same time, a waiting collection and an unanswered command, and then
// stops them before either can reach its normal end.
TEST_F(ColonyActionRoadTest, AStopFromOutsideClearsBothBusyFlags) {
  Start();
  LaneWithJob("job-1");
  client.busy = true;  // the collection waits
  ASSERT_TRUE(Road().RequestProductionCollection(&Lane(), "job-1", {}));
  EXPECT_TRUE(Busy().productionCollectionQueued);
  // The road drops an action while the client is busy, so the flag has to go before the command.
  // No frame runs in between, so the collection has had no chance to go on.
  client.busy = false;
  ASSERT_TRUE(Road().ColonyAction("energy", Engine::Json::Value(), {}));
  EXPECT_TRUE(Busy().allianceEconomyBusy);
  // Deactivating the HUD's object stops its routines.
  hud->GetGameObject().SetActive(false);
  // Checked without stepping a frame: the flags must fall with the stop itself, since a stopped
  // routine gets no later frame in which to clear them.
  EXPECT_FALSE(Busy().allianceEconomyBusy);
  EXPECT_FALSE(Busy().productionCollectionQueued);
  // An inactive HUD starts no routine, so a request leaves nothing queued.
  Road().RequestProductionCollection(&Lane(), "job-1", {});
  // If the flag stayed up here, no routine would be running to lower it, and later collections
  // would be refused.
  EXPECT_FALSE(Busy().productionCollectionQueued);
}

// The full local path: the request marks the collection queued and refreshes the sheet at once,
// and the next frame collects, saves, lowers the flag and redraws.
TEST_F(ColonyActionRoadTest, ALocalLaneIsCollectedSavedAndRedrawn) {
  Start();
  LaneWithJob("job-1");
  // Puts job-1 into the save on disk. Only then does its absence at the end prove that the
  // collection saved again.
  session->SaveNow();
  // The shipped colony may already have raiders, so the result is checked as this number plus the
  // lane's 5.
  const int32_t ready = session->UnitProduction()->ReadyOf("Unit_Raider", 1);
  int refreshed = 0;
  const std::function<void()> draw = OpenCountingSheet();
  const std::function<void()> redraw = [&] {
    EXPECT_FALSE(Busy().productionCollectionQueued) << "the redrawn screen may collect again";
    draw();
  };
  // The live refresh runs inside the request, while the flag is up, so the sheet can show the
  // collection as under way. The redraw comes later, with the flag down.
  hud->Sheets().SetRefreshDetails([&] {
    ++refreshed;
    EXPECT_TRUE(Busy().productionCollectionQueued) << "the sheet shows the collection queued";
  });
  EXPECT_TRUE(Road().ShipDeliveryReady(&Lane()));
  EXPECT_TRUE(Road().CanRequestCollection(&Lane(), "job-1"));
  ASSERT_TRUE(Road().RequestProductionCollection(&Lane(), "job-1", redraw));
  EXPECT_EQ(refreshed, 1);
  // The same lane and job that were allowed a moment ago are now refused, which keeps a second
  // press from collecting twice.
  EXPECT_FALSE(Road().CanRequestCollection(&Lane(), "job-1"));
  Frame();
  EXPECT_FALSE(Busy().productionCollectionQueued);
  EXPECT_TRUE(Lane().IsEmpty());
  EXPECT_EQ(session->UnitProduction()->ReadyOf("Unit_Raider", 1), ready + 5);
  EXPECT_FALSE(Road().ShipDeliveryReady(&Lane()));
  EXPECT_FALSE(Road().ShipDeliveryReady(nullptr));
  EXPECT_EQ(redraws, 1);
  EXPECT_TRUE(Notices().empty());
  // Reads the save back from disk instead of asking the session, whose lane in memory is already
  // known to be empty.
  std::optional<Core::GameSaveData> saved;
  ASSERT_TRUE(session->Saves()->TryLoad(saved));
  ASSERT_TRUE(saved);
  for (const Core::ProductionLaneSaveData& row : saved->UnitProduction.Lanes) EXPECT_NE(row.JobId, "job-1");
}

// Each case starts from a lane that could be collected and changes one thing, so the refusal can
// come only from that change. Refusing silently means no routine, no flag and no error text.
TEST_F(ColonyActionRoadTest, ACollectRequestRefusesSilently) {
  struct Case {
    const char* what;
    std::function<void(ColonyActionRoadTest&)> set;
    std::string job;
  };
  const std::vector<Case> cases = {
      {"a collection queued", [](ColonyActionRoadTest& t) { t.Busy().productionCollectionQueued = true; }, "job-1"},
      {"saving blocked", [](ColonyActionRoadTest& t) { t.session->SetSaveBlockedReason("conflict"); }, "job-1"},
      {"another job", [](ColonyActionRoadTest&) {}, "job-2"},
      {"an empty job id", [](ColonyActionRoadTest& t) { t.LaneWithJob(""); }, ""},
      {"a lane still running",
       [](ColonyActionRoadTest& t) { t.LaneWithJob("job-1", false, Core::ProductionLaneState::Active); }, "job-1"},
      {"a server lane without a server",
       [](ColonyActionRoadTest& t) {
         // By its times this lane is past its end. What refuses it is the missing server, the only
         // place a server-owned lane can be collected.
         t.LaneWithJob("job-1", true, Core::ProductionLaneState::Active);
         t.client.configured = false;
       },
       "job-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own, so that no case loads the save of the one before.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    client = Testing::FakeArenaRemoteClient();
    session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    hud = ColonyHud::Create(state, {});
    hud->SetRemote(&client);
    runtime.Step(0.05);
    Drain(runtime);
    LaneWithJob("job-1");
    c.set(*this);
    // The first case raises this flag itself, so the later check is that the request left it as it
    // was, not that it is down.
    const bool queued = Busy().productionCollectionQueued;
    EXPECT_FALSE(Road().CanRequestCollection(&Lane(), c.job));
    EXPECT_FALSE(Road().RequestProductionCollection(&Lane(), c.job, {}));
    EXPECT_FALSE(Road().RequestProductionCollection(nullptr, c.job, {}));
    // A frame passes before the checks, so that a routine started by mistake would have time to
    // collect the lane or set an error.
    runtime.Step(0.05);
    EXPECT_EQ(Busy().productionCollectionQueued, queued);
    EXPECT_FALSE(Lane().IsEmpty());
    EXPECT_FALSE(C().AllianceEconomyError());
    Engine::Object::Destroy(&hud->GetGameObject());
    runtime.Step(0.05);
  }
}

// The job is compared again after the wait. A lane that no longer holds it means the units have
// already been delivered, so this is not reported as a failure.
TEST_F(ColonyActionRoadTest, ALaneCollectedMeanwhileEndsTheCollectionSilently) {
  Start();
  LaneWithJob("job-1");
  const std::function<void()> redraw = OpenCountingSheet();
  client.busy = true;
  ASSERT_TRUE(Road().RequestProductionCollection(&Lane(), "job-1", redraw));
  Frame();
  EXPECT_TRUE(Busy().productionCollectionQueued) << "waits for the client";
  // A poll collects it first.
  ASSERT_EQ(session->UnitProduction()->TryCollect(&Lane()), Economy::UnitProductionResult::Success);
  client.busy = false;
  Frame();
  EXPECT_FALSE(Busy().productionCollectionQueued);
  EXPECT_FALSE(C().AllianceEconomyError());
  EXPECT_TRUE(Notices().empty());
}

// The request is accepted while the client is busy, and the world changes before the wait ends.
// The conditions are therefore read again after the wait, and a refusal at that point is no longer
// silent: the sheet shows a notice.
TEST_F(ColonyActionRoadTest, WhatStillWaitsAfterTheWaitRefusesTheCollectionWithItsReason) {
  struct Case {
    const char* what;
    std::function<void(ColonyActionRoadTest&)> set;
    bool collected;
  };
  // Builds a pending colony command. Both fields matter: {"action":"collect","job":"job-1"} is
  // this collection's own command and does not block it, while another action or another job does.
  const auto pending = [](const char* action, const char* job) {
    Engine::Json::Object object;
    object.Set("action", action);
    object.Set("job", job);
    return std::optional<Engine::Json::Value>(Engine::Json::Value(std::move(object)));
  };
  const Engine::Json::Value some{Engine::Json::Object()};
  const std::vector<Case> cases = {
      {"nothing else", [](ColonyActionRoadTest&) {}, true},
      {"saving blocked during the wait", [](ColonyActionRoadTest& t) { t.session->SetSaveBlockedReason("x"); }, false},
      {"a colony attack pending", [](ColonyActionRoadTest& t) { t.client.hasPendingPvp = true; }, false},
      {"a progress command pending", [some](ColonyActionRoadTest& t) { t.client.connection.PendingProgress = some; },
       false},
      {"an alliance command pending", [some](ColonyActionRoadTest& t) { t.client.connection.PendingAlliance = some; },
       false},
      {"a committee command pending", [some](ColonyActionRoadTest& t) { t.client.connection.PendingCommittee = some; },
       false},
      {"another colony command pending",
       [pending](ColonyActionRoadTest& t) { t.client.connection.PendingColony = pending("build", "job-1"); }, false},
      {"a collect of another job pending",
       [pending](ColonyActionRoadTest& t) { t.client.connection.PendingColony = pending("collect", "job-9"); }, false},
      {"a collect of this job pending",
       [pending](ColonyActionRoadTest& t) { t.client.connection.PendingColony = pending("collect", "job-1"); }, true},
      {"a server world not applied yet",
       [](ColonyActionRoadTest& t) {
         t.client.view = Server::ArenaRemoteView();
         t.client.view->WorldRevision = 4;
       },
       false},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One session and HUD serve every case here, so whatever the case before may have set is taken
    // back first. The lane is loaded again as well, since a successful case empties it.
    client.hasPendingPvp = false;
    client.connection = Server::ArenaConnection();
    client.view.reset();
    session->SetSaveBlockedReason(std::nullopt);
    redraws = 0;
    LaneWithJob("job-1");
    const std::function<void()> redraw = OpenCountingSheet();
    // Keeps the collection waiting. The save block set below would otherwise refuse the request
    // itself, and the check after the wait would not be reached.
    client.busy = true;
    ASSERT_TRUE(Road().RequestProductionCollection(&Lane(), "job-1", redraw));
    Frame();
    c.set(*this);
    client.busy = false;
    // One frame decides the matter: only the client's busy state is waited for, and anything else
    // still pending at that moment ends the collection.
    Frame();
    EXPECT_FALSE(Busy().productionCollectionQueued);
    EXPECT_EQ(Lane().IsEmpty(), c.collected);
    // One redraw whether the lane was collected or not, so the sheet stops showing the collection
    // as queued in both cases.
    EXPECT_EQ(redraws, 1);
    const std::vector<std::string> notice =
        c.collected ? std::vector<std::string>{} : std::vector<std::string>{CollectFailed};
    EXPECT_EQ(Notices(), notice);
  }
}

TEST_F(ColonyActionRoadTest, TheCollectionStopsWaitingAfterTwentyFiveSecondsOfRealTime) {
  Start();
  LaneWithJob("job-1");
  const std::function<void()> redraw = OpenCountingSheet();
  client.busy = true;
  ASSERT_TRUE(Road().RequestProductionCollection(&Lane(), "job-1", redraw));
  // 24 steps of one second stay below the 25 second deadline, so the collection still waits; two
  // more make 26 and pass it. The client stays busy throughout, so only the deadline can end the
  // wait.
  frames.StepFrames(24, 1.0);
  EXPECT_TRUE(Busy().productionCollectionQueued);
  EXPECT_EQ(redraws, 0);
  frames.StepFrames(2, 1.0);
  EXPECT_FALSE(Busy().productionCollectionQueued);
  // Giving up leaves the units on the lane, where a later request can still collect them.
  EXPECT_FALSE(Lane().IsEmpty());
  EXPECT_EQ(C().AllianceEconomyError(), CollectFailed);
  EXPECT_EQ(redraws, 1);
}

// When the server owns the economy, the lane is not emptied locally. A "collect" command goes out,
// and its success is judged by whether the job has left the lane.
TEST_F(ColonyActionRoadTest, AServerLaneOfTheServersEconomyIsCollectedByACommand) {
  struct Case {
    const char* what;
    std::optional<std::string> failure;
    bool serverClearsTheLane;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"the server collects it", std::nullopt, true, false},
      {"the reply leaves the job on the lane", std::nullopt, false, true},
      {"the command fails", "offline", false, true},
  };
  Start();
  Testing::ServerColonyEconomySeam::Set(*session, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client.colonyCommands.clear();
    LaneWithJob("job-1", true, Core::ProductionLaneState::Active);
    // Stands for the server's state arriving with a successful reply: loading a save without lanes
    // empties them all. In the second case it does nothing, so the command succeeds but job-1
    // stays.
    client.onColonySuccess = [&](const Testing::FakeArenaRemoteClient::ColonyCommandCall&) {
      if (!c.serverClearsTheLane) return;
      Core::UnitProductionSaveData none;
      session->UnitProduction()->LoadFrom(session->Fleet(), &none);
    };
    ASSERT_TRUE(Road().RequestProductionCollection(&Lane(), "job-1", {}));
    ASSERT_EQ(client.colonyCommands.size(), 1u);
    EXPECT_EQ(client.colonyCommands[0].action, "collect");
    EXPECT_EQ(client.colonyCommands[0].values, Payload("job", "job-1"));
    EXPECT_EQ(client.colonyCommands[0].operation, "colony");
    // Both flags are up: the command holds the economy's, the collection around it holds its own,
    // and one answer must release the two.
    EXPECT_TRUE(Busy().allianceEconomyBusy);
    EXPECT_TRUE(Busy().productionCollectionQueued);
    client.AnswerNext(c.failure);
    Frame();
    EXPECT_FALSE(Busy().allianceEconomyBusy);
    EXPECT_FALSE(Busy().productionCollectionQueued);
    // A reply without an error is not enough. If job-1 is still on the lane afterwards, the
    // collection is reported as failed, just like a refused command.
    EXPECT_EQ(C().AllianceEconomyError().has_value(), c.refused);
  }
}

// Here the lane belongs to the server but the economy does not, so the collection goes through the
// alliance hook. The first half leaves the hook unset, which must end in an error and a lowered
// flag rather than an endless wait.
TEST_F(ColonyActionRoadTest, AServerLaneOutsideTheServersEconomyGoesToTheAllianceRoad) {
  Start();
  LaneWithJob("job-1", true, Core::ProductionLaneState::Active);
  ASSERT_TRUE(Road().RequestProductionCollection(&Lane(), "job-1", {}));
  Frame();
  EXPECT_EQ(C().AllianceEconomyError(), CollectFailed) << "no alliance road yet";
  EXPECT_FALSE(Busy().productionCollectionQueued);

  std::vector<std::string> sent;
  bool answered = false;
  // The lambda is itself a coroutine. Its captures live in the closure the hook stores, so the
  // hook must stay in place until the routine ends; `action` and `payload` are taken by value and
  // live in the coroutine's own frame.
  C().HooksOf<AllianceEconomyHooks>().AllianceOperation = [&](std::string action, Engine::Json::Value payload,
                                                              std::function<void()>) -> Engine::Routine {
    sent.push_back(action + " " + payload.Find("job")->AsString());
    co_await Engine::WaitUntil([&] { return answered; });
  };
  ASSERT_TRUE(Road().RequestProductionCollection(&Lane(), "job-1", {}));
  // Filled without a frame having been stepped, so the operation starts within the request.
  EXPECT_EQ(sent, std::vector<std::string>{"production-collect job-1"});
  Frame();
  EXPECT_TRUE(Busy().productionCollectionQueued) << "for as long as the alliance road runs";
  answered = true;
  Frame();
  EXPECT_FALSE(Busy().productionCollectionQueued);
  // The failure from the first half must be gone as well, so a new collection does not end with
  // the old error still set.
  EXPECT_FALSE(C().AllianceEconomyError());
}

// A collection can also start from the drawer, with no sheet open. The drawer then decides about
// the redraw, and a failure is kept as the economy error without opening a sheet for it.
TEST_F(ColonyActionRoadTest, ACollectionStartedInTheDrawerRedrawsOnlyWhileTheDrawerShowsAndShowsNoNotice) {
  for (bool drawerStays : {true, false}) {
    SCOPED_TRACE(drawerStays ? "the drawer stays" : "the drawer closed");
    // A folder of its own, so that no case loads the save of the one before.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    client = Testing::FakeArenaRemoteClient();
    session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    hud = ColonyHud::Create(state, {});
    hud->SetRemote(&client);
    runtime.Step(0.05);
    Drain(runtime);
    GameObject* drawer = GameObject::Create("Drawer");
    C().SetDrawer(drawer);
    LaneWithJob("job-1");
    redraws = 0;
    client.busy = true;
    ASSERT_TRUE(Road().RequestProductionCollection(&Lane(), "job-1", [this] { ++redraws; }));
    runtime.Step(0.02);
    if (!drawerStays) drawer->SetActive(false);
    // Set during the wait, since a request made with saving blocked would be refused at once. The
    // failure is needed to show that no notice appears.
    session->SetSaveBlockedReason("blocked");  // the collection fails
    client.busy = false;
    runtime.Step(0.02);
    EXPECT_FALSE(Busy().productionCollectionQueued);
    // The error is recorded even when the drawer has closed and nothing is redrawn.
    EXPECT_EQ(C().AllianceEconomyError(), CollectFailed);
    EXPECT_EQ(redraws, drawerStays ? 1 : 0);
    EXPECT_EQ(hud->Sheets().Modal(), nullptr) << "no notice sheet";
    Engine::Object::Destroy(&hud->GetGameObject());
    Engine::Object::Destroy(drawer);
    runtime.Step(0.05);
  }
}

// The raider lane holding `job` (empty: idle), the other lanes idle.
void RaiderJob(QuarnHalvane::Session::GameSession& session, const std::string& job) {
  // Sets the whole production state in one load. An empty `job` loads no rows at all, which is how
  // the lane is made idle.
  Economy::UnitProductionService& lanes = *session.UnitProduction();
  const Economy::ProductionLane* raider = lanes.LaneFor("Unit_Raider", Core::ProductionLaneKind::Production);
  Core::UnitProductionSaveData saved;
  if (raider && !job.empty()) {
    Core::ProductionLaneSaveData row;
    row.LaneId = raider->LaneId();
    row.UnitId = "Unit_Raider";
    row.Tier = 1;
    row.Quantity = 4;
    row.JobId = job;
    row.ServerOwned = true;
    const int64_t now = session.Clock()->Now();
    row.StartedAt = now;
    // The job has just begun and has 600 seconds left, so it is still running when a speed-up is
    // asked for.
    row.CompletesAt = now + 600;
    row.ScheduledSeconds = 600;
    row.State = Core::ProductionLaneState::Active;
    saved.Lanes.push_back(row);
  }
  lanes.LoadFrom(session.Fleet(), &saved);
}

// A fast start must not spend Velix on a job the player did not just start. The lane's job is
// noted before "produce" and compared after the reply: from "" to "job-new" is sped up, while
// "job-old" to "job-old" and "" to "" are not.
TEST_F(ColonyActionRoadTest, AVerifiedStartSendsProduceAndFinishesOnlyTheLanesNewJob) {
  struct Case {
    const char* what;
    bool fast;
    std::string before;  // the lane's job when the start is pressed
    std::string reply;   // the lane's job once the server's reply is applied
    std::optional<std::string> failure;
    bool speedup;
  };
  const std::vector<Case> cases = {
      {"a normal start sends produce alone", false, "", "job-new", std::nullopt, false},
      {"a fast start finishes the new job", true, "", "job-new", std::nullopt, true},
      {"the reply has not reached the lane", true, "", "", std::nullopt, false},
      {"the lane still names the job it held", true, "job-old", "job-old", std::nullopt, false},
      {"a lane that moved on to a new job", true, "job-old", "job-new", std::nullopt, true},
      {"a failed produce sends nothing more", true, "", "", "refused", false},
  };
  Start();
  // Makes the support question answer yes, so `support` in the payload is seen to come from the
  // unit screen's setting.
  hud->Units().SetFundUseSupport(true);
  // A player the server knows: nothing to prepare before the start.
  client.EditView().Progress.emplace();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client.colonyCommands.clear();
    C().SetAllianceEconomyError(std::nullopt);
    RaiderJob(*session, c.before);
    // Only "produce" changes the lane; the reply to "speedup" leaves it alone.
    client.onColonySuccess = [&](const Testing::FakeArenaRemoteClient::ColonyCommandCall& call) {
      if (call.action == "produce") RaiderJob(*session, c.reply);
    };
    int redrawn = 0;
    C().StartRoutine(Road().StartVerifiedProduction(
        "Unit_Raider", 3, 7, [&] { ++redrawn; }, c.fast));
    ASSERT_EQ(client.colonyCommands.size(), 1u);
    Engine::Json::Object produce;
    produce.Set("unit", std::string("Unit_Raider"));
    produce.Set("tier", 3);
    produce.Set("count", 7);
    produce.Set("support", true);
    EXPECT_EQ(client.colonyCommands[0].action, "produce");
    EXPECT_EQ(client.colonyCommands[0].values, Engine::Json::Value(produce));
    EXPECT_EQ(client.colonyCommands[0].operation, "colony");
    EXPECT_TRUE(Busy().allianceEconomyBusy);
    client.AnswerNext(c.failure);
    // Two frames give the routine time to take in the reply, look at the lane and send the second
    // command, if there is one.
    Frame();
    Frame();
    if (c.speedup) {
      ASSERT_EQ(client.colonyCommands.size(), 2u);
      const Economy::ProductionLane* lane =
          session->UnitProduction()->LaneFor("Unit_Raider", Core::ProductionLaneKind::Production);
      Engine::Json::Object speedup;
      // The server is told the lane and the job together. For job "job-new" on a lane with id L
      // the text is "lane:L:job-new", not the bare job id used for collecting.
      speedup.Set("job", "lane:" + lane->LaneId() + ":" + c.reply);
      speedup.Set("mode", std::string("velix"));
      EXPECT_EQ(client.colonyCommands[1].action, "speedup");
      EXPECT_EQ(client.colonyCommands[1].values, Engine::Json::Value(speedup));
      EXPECT_TRUE(Busy().allianceEconomyBusy) << "held until the speed-up ends";
      // The redraw waits for the second command, so the screen is not drawn between the start and
      // the speed-up.
      EXPECT_EQ(redrawn, 0);
      client.AnswerNext();
      Frame();
    }
    EXPECT_EQ(client.colonyCommands.size(), c.speedup ? 2u : 1u);
    EXPECT_FALSE(Busy().allianceEconomyBusy);
    EXPECT_EQ(redrawn, 1);
    // "refused" is kept word for word here, while the raw HTTP text in the command test was
    // replaced by the general sentence.
    EXPECT_EQ(C().AllianceEconomyError(), c.failure);
  }
}

// Preparation runs only if the player has no progress on the server and no alliance command is
// pending. In the other two cases "produce" goes out at once.
TEST_F(ColonyActionRoadTest, AVerifiedStartPreparesTheSharedAccountOnlyForAPlayerTheServerHasNotSeen) {
  struct Case {
    const char* what;
    bool progress;
    bool pendingAlliance;
    bool prepares;
  };
  const std::vector<Case> cases = {
      {"no progress yet", false, false, true},
      {"the server knows the player", true, false, false},
      {"an alliance command waits", false, true, false},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client.colonyCommands.clear();
    // Dropping the whole view also drops the player's progress, which puts the case back to a
    // player the server has not seen.
    client.view.reset();
    if (c.progress) client.EditView().Progress.emplace();
    client.connection.PendingAlliance.reset();
    if (c.pendingAlliance) client.connection.PendingAlliance = Engine::Json::Value(Engine::Json::Object());
    bool released = false;
    int prepared = 0;
    C().HooksOf<PollHooks>().PrepareSharedAccount = [&]() -> Engine::Routine {
      ++prepared;
      // The inner lambda captures nothing and gets `released` as a parameter, because its closure
      // is a temporary that is gone after this statement, while the coroutine goes on waiting.
      // `released` itself lives until the end of the round.
      return [](bool& go) -> Engine::Routine { co_await Engine::WaitUntil([&go] { return go; }); }(released);
    };
    C().StartRoutine(Road().StartVerifiedProduction("Unit_Raider", 1, 1, {}, false));
    EXPECT_EQ(prepared, c.prepares ? 1 : 0);
    // Compared before any frame: with a preparation under way there is no command yet, otherwise
    // "produce" has already been sent.
    EXPECT_EQ(client.colonyCommands.size(), c.prepares ? 0u : 1u) << "produce waits for the preparation";
    released = true;
    Frame();
    EXPECT_EQ(client.colonyCommands.size(), 1u);
    Drain(frames);
    EXPECT_FALSE(Busy().allianceEconomyBusy);
  }
}

// The preparation reports its failure through the shared-world notice, not through a result. Only
// a message left by this preparation may stop the start; one that was already showing may not.
TEST_F(ColonyActionRoadTest, AVerifiedStartWhosePreparationFailsSendsNothingAndSaysWhy) {
  struct Case {
    const char* what;
    std::optional<std::string> shown;    // the shared-world notice before the start
    std::optional<std::string> failure;  // what the preparation leaves in homeError
    std::optional<std::string> afterwards;
  };
  const std::vector<Case> cases = {
      {"the account is not ready", std::nullopt, "Sign in to your shared-world account.",
       "Sign in to your shared-world account."},
      {"a new failure replaces an old notice", "old notice", "Updating colony…", "Updating colony…"},
      {"a notice shown before does not stop the start", "old notice", std::nullopt, "old notice"},
      {"a clean preparation", std::nullopt, std::nullopt, std::nullopt},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client.colonyCommands.clear();
    client.view.reset();
    hud->SharedWorld().SetHomeError(c.shown);
    C().HooksOf<PollHooks>().PrepareSharedAccount = [&]() -> Engine::Routine {
      // The failure text is passed by value into the coroutine's own frame, so it does not depend
      // on the temporary closure.
      return [](SharedWorldClient& shared, std::optional<std::string> failure) -> Engine::Routine {
        if (failure) shared.SetHomeError(std::move(failure));
        co_return;
      }(hud->SharedWorld(), c.failure);
    };
    int redrawn = 0;
    C().StartRoutine(Road().StartVerifiedProduction(
        "Unit_Raider", 1, 1, [&] { ++redrawn; }, true));
    Frame();
    if (c.failure) {
      EXPECT_TRUE(client.colonyCommands.empty()) << "nothing is produced on an unprepared account";
      // The shared-world message is taken over as the economy error, so the screen that asked for
      // the production can tell the player what is missing.
      EXPECT_EQ(C().AllianceEconomyError(), c.failure);
      EXPECT_EQ(redrawn, 1);
    } else {
      ASSERT_EQ(client.colonyCommands.size(), 1u);
      EXPECT_EQ(client.colonyCommands[0].action, "produce");
      // Nothing puts a new job on the lane in this test, so even this fast start ends after
      // "produce" without a speed-up.
      client.AnswerNext();
      Frame();
    }
    Drain(frames);
    EXPECT_FALSE(Busy().allianceEconomyBusy);
    EXPECT_EQ(hud->SharedWorld().HomeError(), c.afterwards);
  }
}

// Two ways to end without a redraw: a start that finds the economy busy, and a start whose HUD is
// switched off while "produce" is unanswered.
TEST_F(ColonyActionRoadTest, AVerifiedStartWhileTheEconomyIsBusyOrStoppedFromOutsideRedrawsNothing) {
  Start();
  int redrawn = 0;
  // Plays the part of another request. The second start must neither send a command nor lower this
  // flag on its way out, as the flag is not its own.
  Busy().allianceEconomyBusy = true;
  C().StartRoutine(Road().StartVerifiedProduction(
      "Unit_Raider", 1, 1, [&] { ++redrawn; }, true));
  Frame();
  EXPECT_TRUE(client.colonyCommands.empty());
  EXPECT_TRUE(Busy().allianceEconomyBusy) << "the other request's flag is left alone";
  Busy().allianceEconomyBusy = false;

  // With progress present there is nothing to prepare, so "produce" is in flight before any frame
  // and the stop below hits a running command.
  client.EditView().Progress.emplace();
  C().StartRoutine(Road().StartVerifiedProduction(
      "Unit_Raider", 1, 1, [&] { ++redrawn; }, true));
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  hud->GetGameObject().SetActive(false);
  EXPECT_FALSE(Busy().allianceEconomyBusy);
  // The counter is shared by both starts, so 0 covers the refused one as well as the stopped one.
  EXPECT_EQ(redrawn, 0);
}

}  // namespace
}  // namespace QuarnHalvane::UI
