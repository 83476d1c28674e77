// One weekly run over a real HTTPS exchange with a loopback server: the player's batch reaches
// the server as the run protocol spells it, and the server's closing reply is the result shown;
// the same from the real session, whose own server client checks the run's identity against the
// colony link's profile.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "colony_link/colony_world_link.h"
#include "core/save/colony_link_save.h"
#include "core/save/mini_account.h"
#include "core/time_provider.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/settings/settings.h"
#include "live/minigames/mini_calendar.h"
#include "live/minigames/mini_simulation.h"
#include "server/arena_credential_store.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_test_support.h"
#include "server/curl_web_transport.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/internal_test_tls_seam.h"
#include "testing/loopback_https_server.h"
#include "testing/loopback_session_fixture.h"
#include "testing/phone_screen.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "testing/test_certificate.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/screens/minigames/mini_game_player.h"

namespace QuarnHalvane::UI {
namespace {

namespace Json = Engine::Json;

// Both tests script the server's answer under this path, so a batch sent anywhere else would not
// meet the closing reply.
constexpr const char* InputPath = "/resource-encounter208/v1/resource-rewards208/v1/arena/mini-input";

// The server's view of the player with the run as given.
std::string View(const Core::MiniRun& run) {
  Core::MiniAccount account;
  account.Week = run.Week;
  account.Runs[run.Id] = run;
  account.StartedIds = {run.Id};
  // The account is laid over the fixture's ready-made view and written in the server's JSON
  // profile, so the client parses it like any other reply.
  Json::Object view = Testing::ClientFixture::ViewObject();
  view.Set("MiniGames", Json::ToJson(account, Json::Profile::Server));
  return Json::WriteCompact(Json::Value(std::move(view)));
}

// Plays until one full batch is due, lets it cross a real TLS connection, then checks three
// things: what the server received, what the player took over from the reply, and what the result
// panel says.
TEST(MiniGamePlayerLoopbackTest, AWeeklyRunsBatchReachesTheServerAndItsClosingReplyIsTheResult) {
  Testing::UsePhoneScreen();
  Server::ArenaCredentialStore::Install();
  Testing::ScopedDataFolder dataFolder;
  // The result texts compared at the end are the English ones, so the language is set before the
  // player is launched.
  Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, 1);
  Testing::FrameDriver frames;
  Testing::UiDriver ui{frames};
  Testing::TestCertificate certificate;
  Testing::LoopbackHttpsServer server{certificate};
  // The client is pointed at this server's port and certificate pin before anything is sent.
  Testing::InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), certificate.Pin());

  Session::GameSession* session = Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
  frames.Step(0.05);
  Core::ColonyLinkSave link = session->ColonyLink()->State();
  // The link's profile and the port's profile further down carry the same value; the two have to
  // agree for the run to count as this colony's.
  link.Profile = "profile-1";
  session->ColonyLink()->Adopt(link);

  Testing::FakeRemoteSession port;
  port.profile = "profile-1";
  Server::ArenaConnection record;
  record.Url = server.Origin();
  record.PlayerId = "p1";
  ASSERT_TRUE(record.SetBearer("token-1"));
  Server::CurlWebTransport transport;
  auto client = std::make_unique<Server::ArenaServerClient>(port, std::move(record), transport);
  // The record has been moved into the client by now, so the port has to point at the client's own
  // connection and not at the local variable.
  port.connection = &client->Connection();
  session->SetRemote(client.get());

  // A Thursday of the run's week, whatever the day the test runs on.
  const int64_t now = Live::MiniCalendar::Sunday(Live::MiniCalendar::Week(1767225600)) - 3 * 86'400;
  // The clock stands still at Thursday, so however many frames the exchange takes, the run cannot
  // reach the Sunday on which its week closes.
  client->SetGameClock140([now] { return now; });
  Core::MiniRun run;
  run.Id = "loopback-run";
  run.Kind = Core::MiniKind::ShieldRicochet;
  run.Week = Live::MiniCalendar::Week(now);
  run.StartedAt = now - 5;
  run.Ordinal = 1;
  run.State = Live::MiniSimulation::Create(Core::MiniKind::ShieldRicochet, 9, 1);
  // The closing record starts as a copy of the run, so id, kind, week, start and ordinal all
  // match; only the progress fields are changed below.
  Core::MiniRun closed = run;
  closed.AcceptedInputs = MiniGamePlayer::BatchAt;
  closed.Earned = 2;
  // Twenty inputs at three ticks each make 60 ticks, which agrees with the twenty accepted inputs
  // above.
  closed.State.Tick = 60;
  closed.State.End = Core::MiniEnd::Defeated;
  // The answer is in place before the launch, because the batch leaves as soon as the twentieth
  // input is recorded.
  server.Answer(InputPath, {200, {{Testing::ClientFixture::Encounter, "1"}}, View(closed), false});

  // The return callback is empty because this test destroys the player itself and does not press
  // the return button.
  MiniGamePlayer& player = MiniGamePlayer::Launch(*session, run.Kind, &run, {});
  // A frame of 0.05 s yields one input, so about twenty frames are enough; the bound of 40 turns a
  // stalled player into a failed assertion instead of an endless loop.
  for (int i = 0; i < 40 && client->View() == nullptr && static_cast<int>(player.Pending().size()) < 20; ++i)
    frames.Step(0.05);
  ASSERT_EQ(player.Pending().size(), 20u);
  // The exchange runs on the transport's thread and the server's; a frame of play each
  // millisecond of the fake clock keeps the run well inside its limits meanwhile.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The limit is wall-clock time, since the network threads do not follow the fake clock.
  while (!player.ResultShown() && std::chrono::steady_clock::now() < limit) {
    std::this_thread::yield();
    frames.GetRuntime().Tasks().WaitIdle();
    // At a millisecond a frame one input takes about fifty frames, so going from the 20 held
    // inputs to the 40 that are tolerated takes about a thousand frames.
    frames.Step(0.001);
  }
  ASSERT_TRUE(player.ResultShown()) << client->Error().value_or("no error");

  const std::vector<Testing::LoopbackHttpsServer::Received> requests = server.Requests();
  // Exactly one request: the reply already closes the run, so no "mini-stop" follows the batch.
  ASSERT_EQ(requests.size(), 1u);
  const Testing::LoopbackHttpsServer::Received& received = requests.front();
  EXPECT_EQ(received.Path, InputPath);
  const Json::Value body = Json::Parse(received.Body).Value;
  EXPECT_EQ(body.Find("runId")->AsString(), "loopback-run");
  EXPECT_EQ(body.Find("from")->AsInt64(), 0);
  ASSERT_EQ(body.Find("inputs")->AsArray().size(), 20u);
  // Nothing was touched or pressed during play, so the first input is the neutral one; comparing
  // the text fixes the field names and their order as well as the values.
  EXPECT_EQ(Json::WriteCompact(body.Find("inputs")->AsArray().front()), R"({"X":5000,"Skill":false})");

  EXPECT_EQ(player.Sent(), 20);
  // The local run was still going when the batch left; this end comes from the server's record.
  EXPECT_EQ(player.Simulation().End, Core::MiniEnd::Defeated);
  Engine::GameObject* title = ui.FindByName("ResultTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(ui.TextsOf(*title).front(), "RUN COMPLETE");
  Engine::GameObject* receipt = ui.FindByName("RewardReceipt");
  ASSERT_NE(receipt, nullptr);
  EXPECT_EQ(ui.TextsOf(*receipt).front(), "Mini Tokens earned: 2");

  Engine::Object::Destroy(&player.GetGameObject());
  // The session was given a bare pointer to a client that dies with this scope, so it is detached
  // first; the frame after it lets the player's destruction finish.
  session->SetRemote(nullptr);
  frames.Step(0.05);
}

// The base fixture supplies the frames, the loopback server, the session and its client, along
// with the helpers that start, end and sign in a session.
class MiniGamePlayerSessionLoopbackTest : public Testing::LoopbackSessionFixture {
 protected:
  MiniGamePlayerSessionLoopbackTest() : LoopbackSessionFixture("minigame") {}
};

TEST_F(MiniGamePlayerSessionLoopbackTest, AWeeklyRunFromTheRealSessionIsSentUnderItsLinkedProfile) {
  Testing::UsePhoneScreen();
  Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, 1);
  // A colony signed in to the loopback server, with its own client over its own session port.
  StartSession();
  // The first session only leaves a save behind. The connection is written between the two starts,
  // so that the second session comes up with its client already configured.
  session->SaveNow();
  End();
  WriteConnection(SignedConnection());
  StartSession();
  Testing::UiDriver ui{frames};
  ASSERT_TRUE(client->Configured());
  Core::ColonyLinkSave link = session->ColonyLink()->State();
  link.Profile = "profile-real";
  session->ColonyLink()->Adopt(link);

  // A Thursday of the run's week on the session's own clock.
  const int64_t now = Live::MiniCalendar::Sunday(Live::MiniCalendar::Week(1767225600)) - 3 * 86'400;
  // The cast gives null if the session runs on any other clock, and the assertion then stops the
  // test before the date is set.
  auto* clock = dynamic_cast<Core::FakeTimeProvider*>(session->TimeProvider());
  ASSERT_NE(clock, nullptr);
  clock->SetNowUnixSeconds(now);
  Core::MiniRun run;
  run.Id = "session-run";
  run.Kind = Core::MiniKind::SealProtocol;
  run.Week = Live::MiniCalendar::Week(now);
  run.StartedAt = now - 5;
  run.Ordinal = 1;
  run.State = Live::MiniSimulation::Create(Core::MiniKind::SealProtocol, 3, 1);
  // Copied before the changes, so the reply names the same run in every identifying field.
  Core::MiniRun closed = run;
  closed.AcceptedInputs = MiniGamePlayer::BatchAt;
  closed.Earned = 1;
  closed.State.Tick = 60;
  closed.State.End = Core::MiniEnd::Defeated;
  server.Answer(InputPath, Reply(View(closed)));

  MiniGamePlayer& player = MiniGamePlayer::Launch(*session, run.Kind, &run, {});
  // Also stops when the run finishes early, so that the assertion below reports the short count at
  // once.
  for (int i = 0; i < 40 && static_cast<int>(player.Pending().size()) < MiniGamePlayer::BatchAt && !player.Finished();
       ++i)
    frames.Step(0.05);
  ASSERT_EQ(player.Pending().size(), static_cast<size_t>(MiniGamePlayer::BatchAt));
  // Each check first waits for the background tasks to go idle, so a reply that has arrived can be
  // taken up by the frames that follow.
  ASSERT_TRUE(FramesUntil([&] {
    frames.GetRuntime().Tasks().WaitIdle();
    return player.ResultShown();
  })) << client->Error().value_or("no error");

  // Refused by the identity check, nothing would have left the device.
  const std::vector<std::string> batches = Bodies("mini-input");
  ASSERT_EQ(batches.size(), 1u) << client->Error().value_or("no error");
  const Json::Value body = Json::Parse(batches.front()).Value;
  EXPECT_EQ(body.Find("runId")->AsString(), "session-run");
  EXPECT_EQ(body.Find("from")->AsInt64(), 0);
  EXPECT_EQ(body.Find("inputs")->AsArray().size(), static_cast<size_t>(MiniGamePlayer::BatchAt));
  EXPECT_EQ(player.Sent(), MiniGamePlayer::BatchAt);
  EXPECT_EQ(player.Simulation().End, Core::MiniEnd::Defeated);
  Engine::GameObject* title = ui.FindByName("ResultTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(ui.TextsOf(*title).front(), "RUN COMPLETE");

  Engine::Object::Destroy(&player.GetGameObject());
  frames.Step(0.05);
}

}  // namespace
}  // namespace QuarnHalvane::UI
