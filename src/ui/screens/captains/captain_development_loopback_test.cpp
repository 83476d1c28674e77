// A captain step from the development sheet over the real session and a real HTTPS exchange with
// a loopback server whose certificate the client pins: the step is on disk before the server
// sees it, a second press on one confirmation sends nothing more, each drawing has its own
// request id, and after a restart past the send the sheet's retry re-sends the first body and
// the colony takes the server's answer once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "engine/core/game_object.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "server/arena_server_client.h"
#include "server/arena_world_transfer_140.h"
#include "session/game_session.h"
#include "testing/loopback_session_fixture.h"
#include "testing/phone_screen.h"
#include "testing/sheet_page.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/screens/captains/captain_development_screens.h"
#include "ui/screens/captains/captain_screens.h"

namespace QuarnHalvane::UI {
namespace {

namespace Json = Engine::Json;
using Json::Value;
using Route = Testing::LoopbackHttpsServer::Route;

constexpr const char* Upgraded = "Captain upgraded.";
constexpr int64_t Pool = 1'000'000;

class CaptainDevelopmentLoopbackTest : public Testing::LoopbackSessionFixture {
 protected:
  CaptainDevelopmentLoopbackTest() : LoopbackSessionFixture("captains") { Testing::UsePhoneScreen(); }
  void TearDown() override { Stop(); }

  // The server's answer to a step at `revision`, its world the colony's own.
  static Route Answer(int64_t revision, bool stall = false) {
    const std::string world = R"({"Resources":{"Amounts":{}}})";
    Json::Object view;
    view.Set("PlayerId", "p1");
    view.Set("Quests", Json::Object());
    view.Set("Progress", Json::Object());
    view.Set("WorldRevision", revision);
    view.Set("ColonyPvpRevision", revision);
    view.Set("ColonyPvpBaseRevision", 7);
    view.Set("ColonyEconomyProtocol", 1);
    view.Set("WorldHash", *Server::ArenaWorldTransfer140::Hash(world));
    view.Set("WorldJson", world);
    return {200, {{"X-Quarn-Resource-Encounter", "1"}}, Json::WriteCompact(Value(std::move(view))), stall};
  }

  // The game's own refreshes of the world read it at `revision`: until a step is answered, the
  // revision the colony holds, so that no refresh moves the colony on before the step does.
  void World(int64_t revision) { server.Answer(ArenaPath("world"), Answer(revision)); }

  // A colony owning a level-1 captain and a deep pool, signed in as "p1" with the server owning
  // its economy at applied revision 7.
  void Prepare() {
    StartSession();
    Core::CaptainSaveData captain;
    captain.CaptainId = "CAP_B01";
    captain.Level = 1;
    captain.Rank = 1;
    session->Captains()->Owned = {captain};
    session->Captains()->TacticalReports = Pool;
    session->SaveNow();
    End();
    Json::Object connection = SignedConnection();
    connection.Set("ColonyEconomy", true);
    connection.Set("AppliedWorldRevision", 7);
    connection.Set("WorldCheckpointRevision", 7);
    connection.Set("WorldCheckpoint", Json::Parse(R"({"Resources":{"Amounts":{}}})").Value);
    connection.Set("CachedView", Json::Parse(R"({"PlayerId":"p1","Progress":{},"Quests":{},"WorldRevision":7,)"
                                             R"("ColonyEconomyProtocol":1})")
                                     .Value);
    WriteConnection(std::move(connection));
  }

  // The session from disk and the HUD over it, in English. The client uploads nothing unasked;
  // its merge takes a world past the applied revision, once, and counts it.
  void Launch() {
    Stop();
    StartSession();
    client->Hooks().UploadWorldCore = []() -> Engine::Routine { co_return; };
    client->Hooks().TryApplyColonyEconomy = [this](const Server::ArenaRemoteView& view, bool) {
      if (view.WorldRevision > client->Connection().AppliedWorldRevision) {
        client->Connection().AppliedWorldRevision = view.WorldRevision;
        client->Connection().WorldCheckpointRevision = view.WorldRevision;
        ++merged;
      }
      return Server::ColonyMergeOutcome{Server::ColonyMergeOutcome::Kind::Applied, std::nullopt};
    };
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, 1);
    hud = ColonyHud::Create(state, CaptainScreens::Rows());
    hud->SetRemote(client);
    frames.Step(0.05);
    ASSERT_TRUE(hud->Built());
  }
  // The game stops without a word: nothing is saved on the way out.
  void Stop() {
    if (hud != nullptr) {
      Engine::Object::Destroy(&hud->GetGameObject());
      frames.Step(0.05);
      hud = nullptr;
    }
    End();
  }

  CaptainDevelopmentScreens& Screens() { return hud->Feature<CaptainDevelopmentScreens>(); }
  Engine::UI::Button* ButtonOf(const std::string& name) {
    Engine::GameObject* found = Testing::SheetPage(hud->Sheets()).Find(name);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  bool Enabled(const std::string& name) {
    Engine::UI::Button* button = ButtonOf(name);
    return button && button->IsInteractable();
  }
  bool Press(const std::string& name) {
    Engine::UI::Button* button = ButtonOf(name);
    if (!button || !button->IsInteractable()) return false;
    button->OnClick().Raise();
    frames.Step(0.05);
    return true;
  }
  // The Level tab's +1 chosen: the confirmation sheet is open.
  void ChooseNextLevel() {
    Screens().OpenCaptainDevelopment("CAP_B01", 0);
    frames.Step(0.05);
    ASSERT_TRUE(Press("GrowthLevel:2"));
    ASSERT_NE(ButtonOf("GrowthConfirm"), nullptr);
  }
  bool Finished() { return !client->CaptainCommandBusy() && Screens().Notice().has_value() && !client->Busy(); }
  static std::string RequestId(const std::string& body) {
    return Json::Parse(body).Value.Find("requestId")->AsString();
  }
  const Core::CaptainSaveData& Captain() { return session->Captains()->Owned.front(); }

  HudProcessState state;
  ColonyHud* hud = nullptr;
  int merged = 0;
};

TEST_F(CaptainDevelopmentLoopbackTest, AStepIsOnDiskBeforeItLeavesAndASecondPressOnItsConfirmationSendsNothing) {
  Prepare();
  Launch();
  World(7);
  server.Answer(ArenaPath("captain-develop"), Answer(8));
  server.Hold(ArenaPath("captain-develop"));
  ChooseNextLevel();
  // Two taps in one frame on one confirmation make one command.
  Engine::UI::Button* confirm = ButtonOf("GrowthConfirm");
  confirm->OnClick().Raise();
  confirm->OnClick().Raise();
  ASSERT_TRUE(FramesUntil([&] { return Bodies("captain-develop").size() == 1; }));
  const std::string sent = Bodies("captain-develop").front();
  // The server holds its reply: what it received is already the pending command on disk.
  ASSERT_NE(SavedConnection().Find("PendingCaptain"), nullptr);
  EXPECT_EQ(Json::WriteCompact(*SavedConnection().Find("PendingCaptain")), sent);
  const Value body = Json::Parse(sent).Value;
  EXPECT_EQ(body.Find("action")->AsString(), "xp");
  EXPECT_EQ(body.Find("captain")->AsString(), "CAP_B01");
  EXPECT_EQ(body.Find("target")->AsInt64(), 2);
  EXPECT_EQ(body.Find("worldRevision")->AsInt64(), 7);
  EXPECT_FALSE(RequestId(sent).empty());

  // A second tap on the same confirmation, before the binding has greyed it, while the first is
  // in flight: nothing more is sent.
  ASSERT_EQ(ButtonOf("GrowthConfirm"), confirm);
  confirm->OnClick().Raise();
  frames.StepFrames(10);
  EXPECT_EQ(Bodies("captain-develop").size(), 1u);

  server.Release(ArenaPath("captain-develop"));
  ASSERT_TRUE(FramesUntil([&] { return Finished(); }));
  World(8);
  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_EQ(*Screens().Notice(), Upgraded);
  EXPECT_EQ(Bodies("captain-develop").size(), 1u);
  EXPECT_EQ(merged, 1);
  EXPECT_EQ(SavedConnection().Find("PendingCaptain"), nullptr);
  EXPECT_EQ(SavedConnection().Find("AppliedWorldRevision")->AsInt64(), 8);
  // The server's answer is the step: the local rule spent nothing beside it.
  EXPECT_EQ(Captain().Level, 1);
  EXPECT_EQ(session->Captains()->TacticalReports, Pool);

  // The next drawing's step is a new command with a request id of its own.
  server.Answer(ArenaPath("captain-develop"), Answer(9));
  ChooseNextLevel();
  ASSERT_TRUE(Press("GrowthConfirm"));
  ASSERT_TRUE(FramesUntil([&] { return Bodies("captain-develop").size() == 2 && Finished(); }));
  const std::string next = Bodies("captain-develop").back();
  EXPECT_NE(RequestId(next), RequestId(sent));
  EXPECT_EQ(Json::Parse(next).Value.Find("worldRevision")->AsInt64(), 8);
  EXPECT_EQ(merged, 2);
}

TEST_F(CaptainDevelopmentLoopbackTest, AfterARestartPastTheSendTheRetryResendsTheFirstRequestAndAppliesItOnce) {
  Prepare();
  Launch();
  // The reply never comes: the game stops with the step sent and unanswered.
  World(7);
  server.Answer(ArenaPath("captain-develop"), Answer(8, true));
  ChooseNextLevel();
  ASSERT_TRUE(Press("GrowthConfirm"));
  ASSERT_TRUE(FramesUntil([&] { return Bodies("captain-develop").size() == 1; }));
  const std::string sent = Bodies("captain-develop").front();
  EXPECT_EQ(Json::WriteCompact(*SavedConnection().Find("PendingCaptain")), sent);
  EXPECT_EQ(merged, 0);
  Stop();

  server.Answer(ArenaPath("captain-develop"), Answer(8));
  Launch();
  Screens().OpenCaptainDevelopment("CAP_B01", 0);
  frames.Step(0.3);
  // The stored step blocks new ones until it is completed.
  EXPECT_FALSE(Enabled("GrowthLevel:2"));
  ASSERT_TRUE(Enabled("GrowthRetry"));
  // Two taps in one frame on the retry re-send once.
  Engine::UI::Button* retry = ButtonOf("GrowthRetry");
  retry->OnClick().Raise();
  retry->OnClick().Raise();
  ASSERT_TRUE(FramesUntil([&] { return Finished(); }));
  World(8);
  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_EQ(*Screens().Notice(), Upgraded);
  const std::vector<std::string> bodies = Bodies("captain-develop");
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies.back(), sent);
  EXPECT_EQ(RequestId(bodies.back()), RequestId(sent));
  EXPECT_EQ(merged, 1);
  EXPECT_EQ(SavedConnection().Find("PendingCaptain"), nullptr);
  EXPECT_EQ(SavedConnection().Find("AppliedWorldRevision")->AsInt64(), 8);
  EXPECT_EQ(Captain().Level, 1);
  EXPECT_EQ(session->Captains()->TacticalReports, Pool);
  // Completed, the retry is gone and the steps are open again.
  frames.Step(0.3);
  EXPECT_EQ(ButtonOf("GrowthRetry"), nullptr);
  EXPECT_TRUE(Enabled("GrowthLevel:2"));

  // Started again, nothing is left to re-send.
  merged = 0;
  Launch();
  frames.StepFrames(10);
  EXPECT_EQ(Bodies("captain-develop").size(), 2u);
  EXPECT_EQ(merged, 0);
}

}  // namespace
}  // namespace QuarnHalvane::UI
