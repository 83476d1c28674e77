// The account switch over real sessions in a temporary data folder: the open colony is saved,
// the other account's save is staged and selected, and the next session opens it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "core/game_database.h"
#include "core/save/arena_remote_view.h"
#include "engine/core/argument_error.h"
#include "engine/core/task_pool.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "server/account_login_reply.h"
#include "server/arena_credential_store.h"
#include "server/arena_remote_client.h"
#include "server/arena_server_client.h"
#include "session/account_profile_slots.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/internal_test_tls_seam.h"
#include "testing/loopback_https_server.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "testing/test_certificate.h"

namespace QuarnHalvane::Session {
namespace {

namespace Json = Engine::Json;

// The tests take real game sessions through an account switch and check the save files, the
// selected slot and the connection the next session opens with. Start opens whichever slot is
// selected and End destroys the session, so a staged switch shows its result only after an End and
// a new Start. The first fixture passes StageAccountSwitch a login reply and a world view made by
// hand, while the derived one lets the client's own routines talk to a loopback server with
// prepared answers. Between two sessions, state travels through the data folder, the shared
// settings and the static pending profile.
constexpr const char* Url = "https://game.example";

// Binary mode keeps the bytes as they are on disk, since a save read here is also handed on as
// another account's world. A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class AccountSwitchSessionTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the temporary data folder is already in place when
  // the credential store is installed.
  AccountSwitchSessionTest() {
    Engine::Log::SetEchoToStderr(false);
    Server::ArenaCredentialStore::Install();
  }
  // A test that stops at a failed ASSERT leaves its session open. It is ended here because the
  // members it runs on are destroyed only after this body. The pending profile is static and would
  // otherwise reach the next test.
  ~AccountSwitchSessionTest() override {
    if (session) End();
    GameSession::PendingCloudProfile().reset();
  }

  GameSession& Start() {
    // The slot is looked up at each start: it is "profile" while nothing is selected, and the
    // other account's key once a switch to it has been staged.
    session = GameSession::Create(database, true, AccountProfileSlots::Selected("profile"));
    frames.StepFrames(4);
    // ASSERT needs a function that returns void, so a session that is not ready is recorded here
    // and the test goes on.
    EXPECT_TRUE(session->IsReady());
    return *session;
  }
  void End() {
    Engine::Object::Destroy(&session->GetGameObject());
    frames.Step(0.01);
    // The pointer does not own the session. Without this reset the destructor would call End a
    // second time on a destroyed object.
    session = nullptr;
  }
  std::filesystem::path SaveFile(const std::string& key) const {
    return dataFolder.Path() / GameSession::SavesFolder / (key + ".json");
  }
  // The server's world of an account: a colony of this build, as a save writes it.
  Core::ArenaRemoteView WorldView(const std::string& player, const std::string& text) const {
    Core::ArenaRemoteView view;
    view.PlayerId = player;
    view.WorldJson = text;
    // The number comes back as AppliedWorldRevision in the session opened after the switch.
    view.WorldRevision = 3;
    view.ColonyEconomyProtocol = 1;
    return view;
  }
  // An empty bearer makes the login reply that the switch has to refuse.
  static Server::AccountLoginReply Login(const std::string& player, std::optional<std::string> bearer) {
    Server::AccountLoginReply login;
    login.PlayerId = player;
    login.Bearer = std::move(bearer);
    return login;
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  GameSession* session = nullptr;
};

TEST_F(AccountSwitchSessionTest, TheSwitchSavesSelectsTheAccountsSaveAndTheNextSessionOpensIt) {
  GameSession& first = Start();
  // The save must be on disk before it is read back, because its text serves as the second
  // account's world.
  first.SaveNow();
  const std::string world = ReadText(SaveFile("profile"));
  const Server::AccountLoginReply login = Login("pB", "tokB");
  const Core::ArenaRemoteView view = WorldView("pB", world);

  first.StageAccountSwitch(Url, &login, &view);
  const std::string key = AccountProfileSlots::Key("profile", Url, "pB");
  EXPECT_FALSE(first.IsReady());
  EXPECT_EQ(GameSession::PendingCloudProfile(), key);
  // The settings are unloaded first so that the next read does not rest on values still held in
  // memory.
  Engine::Settings::Shared().Unload();
  EXPECT_EQ(Engine::Settings::Shared().GetString("quarn.account.selected.profile"), key);
  End();

  GameSession& next = Start();
  EXPECT_EQ(next.SaveProfileKey(), key);
  ASSERT_NE(next.Remote(), nullptr);
  EXPECT_EQ(next.Remote()->Connection().PlayerId, "pB");
  EXPECT_EQ(next.Remote()->Connection().Url, Url);
  EXPECT_EQ(next.Remote()->Connection().Bearer(), "tokB");
  EXPECT_EQ(next.Remote()->Connection().AppliedWorldRevision, 3);
}

TEST_F(AccountSwitchSessionTest, ARefusedSwitchLeavesTheColonyOpenAndNothingSelected) {
  GameSession& first = Start();
  first.SaveNow();
  const std::string world = ReadText(SaveFile("profile"));
  const Server::AccountLoginReply login = Login("pB", std::nullopt);
  const Core::ArenaRemoteView view = WorldView("pB", world);

  // The exception is caught by hand, not with EXPECT_THROW, so that its text can be compared; a
  // call that returns normally is reported as a failure.
  try {
    first.StageAccountSwitch(Url, &login, &view);
    ADD_FAILURE() << "staged";
  } catch (const Engine::InvalidOperationError& refusal) {
    EXPECT_STREQ(refusal.what(), AccountProfileSlots::UnverifiedText);
  }
  EXPECT_TRUE(first.IsReady());
  EXPECT_EQ(GameSession::PendingCloudProfile(), std::nullopt);
  EXPECT_FALSE(Engine::Settings::Shared().Has("quarn.account.selected.profile"));
  // A refusal must leave no trace in any of the four places a switch touches: the open session,
  // the pending profile, the selected setting and the other account's save file.
  EXPECT_FALSE(std::filesystem::exists(SaveFile(AccountProfileSlots::Key("profile", Url, "pB"))));
}

// The whole road over a loopback HTTPS server playing the account server: register, read the
// state, renew, list and revoke sessions, switch to a second account and back, sign out.
class AccountRoadTest : public AccountSwitchSessionTest {
 protected:
  // The port and the certificate's pin are known once the members exist, and the seam is aimed
  // before a test starts its first session.
  AccountRoadTest() { Testing::InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), certificate.Pin()); }

  static std::string Path(std::string_view route) {
    return "/resource-encounter208/v1/resource-rewards208/v1" + std::string(route);
  }
  // A route may be answered more than once in a test: the login route first gives pB and later pA,
  // and the later body has to be the one served from then on.
  void Answer(std::string_view route, std::string body) {
    server.Answer(Path(route), {200, {{"X-Quarn-Resource-Encounter", "1"}}, std::move(body), false});
  }
  static std::string View(const std::string& player, std::optional<std::string> world = std::nullopt) {
    Json::Object view;
    view.Set("PlayerId", player);
    view.Set("Quests", Json::Object());
    view.Set("PendingUses", Json::Array());
    view.Set("History", Json::Object());
    // World text and revision go together: without a world both members are left out, as in the
    // state and logout answers.
    if (world) {
      view.Set("WorldJson", *world);
      view.Set("WorldRevision", 4);
    }
    return Json::WriteCompact(Json::Value(std::move(view)));
  }
  // The client is fetched from the current session on each call, since a reference kept across End
  // would point into a destroyed session.
  Server::ArenaServerClient& Client() { return *dynamic_cast<Server::ArenaServerClient*>(session->Remote()); }
  // Runs the routine on the session until its callback ran, the exchanges having had ample time.
  void RunToEnd(Engine::Routine routine) {
    bool done = false;
    session->StartRoutine(Await(std::move(routine), done));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The limit is in real time because the exchanges run outside the frames. Each round waits for
    // the background tasks and then steps a frame, so the routine can take up their results; the
    // tiny step keeps game time almost still.
    while (!done && std::chrono::steady_clock::now() < limit) {
      std::this_thread::yield();
      frames.GetRuntime().Tasks().WaitIdle();
      frames.Step(0.001);
    }
    ASSERT_TRUE(done);
  }
  static Engine::Routine Await(Engine::Routine routine, bool& done) {
    co_await routine;
    done = true;
  }
  // The result is compact JSON, so a string B comes back with its quotes. A missing member gives
  // none without quotes, which a saved string "none" cannot be mistaken for.
  std::string Member(const std::string& key, const char* name) const {
    const Json::Value document = Json::Parse(ReadText(SaveFile(key))).Value;
    const Json::Value* member = document.Find(name);
    return member ? Json::WriteCompact(*member) : std::string("none");
  }

  // Declared before the server, which is constructed from it.
  Testing::TestCertificate certificate;
  Testing::LoopbackHttpsServer server{certificate};
};

TEST_F(AccountRoadTest, RegisterManageSwitchToAnotherAccountAndBackWithoutMixingTheirColonies) {
  const std::string origin = server.Origin();
  Start();
  Answer("/account/register", R"({"PlayerId":"pA","Bearer":"tokA","RecoveryCode":"RC-A"})");
  Answer("/arena/state", View("pA"));
  // The address has a trailing slash here but none in the later switches. The return to the slot
  // "profile" at the end shows that both count as the same server.
  RunToEnd(Client().Login(origin + "/", "ada", "pw-a", true, {}, std::nullopt));
  ASSERT_EQ(Client().Error(), std::nullopt);
  EXPECT_TRUE(Client().Configured());
  EXPECT_EQ(Client().RecoveryCode(), "RC-A");
  ASSERT_NE(Client().View(), nullptr);

  Answer("/account/renew", R"({"PlayerId":"pA","Bearer":"tokA2"})");
  RunToEnd(Client().ManageAccount("renew", Json::Value(), {}));
  EXPECT_EQ(Client().Connection().Bearer(), "tokA2");
  Answer("/account/sessions", R"({"PlayerId":"pA","SessionId":"s1","Sessions":{"s1":1900000000,"s2":1900000001}})");
  RunToEnd(Client().ManageAccount("sessions", Json::Value(), {}));
  ASSERT_TRUE(Client().Sessions().has_value());
  EXPECT_EQ(Client().Sessions()->Sessions.size(), 2u);
  Answer("/account/revoke", R"({"PlayerId":"pA"})");
  RunToEnd(Client().ManageAccount("revoke", Json::Parse(R"({"sessionId":"s2"})").Value, {}));
  EXPECT_EQ(Client().Error(), std::nullopt);
  session->SaveNow();
  // On disk the token is only in its protected form.
  EXPECT_EQ(ReadText(SaveFile("profile")).find("tokA2"), std::string::npos);
  const std::string colonyA = Member("profile", "Buildings");

  // The second account's colony, as its server holds it.
  Json::Value world = Json::Parse(ReadText(SaveFile("profile"))).Value;
  // The second world is a copy of the first plus this marker, which tells the two colonies apart
  // in the files and has to survive a load and a save.
  world.AsObject().Set("MarkerOfB", "B");
  const std::string worldB = Json::WriteCompact(world);
  Answer("/account/login", R"({"PlayerId":"pB","Bearer":"tokB"})");
  Answer("/arena/world", View("pB", worldB));
  RunToEnd(Client().SwitchAccount(origin, "bea", "pw-b", {}, {}));
  ASSERT_EQ(Client().Error(), std::nullopt);
  EXPECT_TRUE(Client().AccountSwitchStaged());
  EXPECT_FALSE(session->IsReady());
  End();

  const std::string keyB = AccountProfileSlots::Key("profile", origin, "pB");
  Start();
  EXPECT_EQ(session->SaveProfileKey(), keyB);
  EXPECT_EQ(Client().Connection().PlayerId, "pB");
  EXPECT_EQ(Client().Connection().Bearer(), "tokB");
  session->SaveNow();
  EXPECT_EQ(Member(keyB, "MarkerOfB"), "\"B\"");
  const std::string colonyB = Member(keyB, "Buildings");

  // Back to the first account: its own save under the root, with its new token.
  Answer("/account/login", R"({"PlayerId":"pA","Bearer":"tokA3"})");
  // The server offers the marked world for pA too. If the switch back took it in place of the
  // account's own save, the marker would turn up in "profile" below.
  Answer("/arena/world", View("pA", worldB));
  RunToEnd(Client().SwitchAccount(origin, "ada", "pw-a", {}, {}));
  ASSERT_EQ(Client().Error(), std::nullopt);
  End();

  Start();
  EXPECT_EQ(session->SaveProfileKey(), "profile");
  EXPECT_EQ(Client().Connection().PlayerId, "pA");
  EXPECT_EQ(Client().Connection().Bearer(), "tokA3");
  session->SaveNow();
  EXPECT_EQ(Member("profile", "MarkerOfB"), "none");
  EXPECT_EQ(Member("profile", "Buildings"), colonyA);
  EXPECT_EQ(Member(keyB, "Buildings"), colonyB);
  EXPECT_EQ(Member(keyB, "MarkerOfB"), "\"B\"");

  // Signing out keeps the save bound to its account and server.
  Answer("/arena/logout", View("pA"));
  RunToEnd(Client().Logout({}));
  EXPECT_EQ(Client().Error(), std::nullopt);
  EXPECT_FALSE(Client().Configured());
  EXPECT_EQ(Client().Connection().PlayerId, "pA");
  // Requests count from zero: register, state, renew, sessions, revoke, so index 4 is the revoke.
  // An exchange added before it would shift the index.
  const Json::Value revoke = Json::Parse(server.Requests().at(4).Body).Value;
  EXPECT_EQ(Json::WriteCompact(revoke), R"({"sessionId":"s2"})");
}

}  // namespace
}  // namespace QuarnHalvane::Session
