#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game_clock.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/io/file_system.h"
#include "engine/json/json_record.h"
#include "server/arena_credential_store.h"
#include "session/game_session.h"
#include "testing/fake_world_server.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scripted_web_transport.h"
#include "ui/hud/hooks/shared_world_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/shared_world/shared_world_client.h"

namespace QuarnHalvane::UI::SharedWorldTest {

constexpr std::string_view PlayerBase = "https://world-test.quarn.invalid";
constexpr std::string_view PlayerToken = "player-token-3b91d7";
// An operator server is a private address on port 8443.
constexpr std::string_view OperatorBase = "https://10.0.0.5:8443";
// Exactly the shortest token an operator file may hold.
constexpr std::string_view OperatorToken40 = "operator-token-0123456789abcdef-76543210";
constexpr std::string_view OperatorToken = OperatorToken40;
constexpr std::string_view Fingerprint64 = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789ABCDEF";
static_assert(OperatorToken40.size() == 40 && Fingerprint64.size() == 64);

struct Adopt {
  std::string url;
  std::string player;
  std::string bearer;
  bool operator==(const Adopt&) const = default;
};

// The server client's sign-in calls over the fake client: an adoption takes the record's
// address, player and token; a sign-out drops the token, which unconfigures the client.
class FakeAccounts final : public SharedWorldClient::IAccounts {
 public:
  explicit FakeAccounts(Testing::FakeArenaRemoteClient& client) : client(&client) {}
  bool AdoptAuthenticatedSession(std::string_view url, std::string_view playerId, std::string_view bearer) override {
    adopts.push_back({std::string(url), std::string(playerId), std::string(bearer)});
    if (refuse) return false;
    client->connection.Url = std::string(url);
    client->connection.PlayerId = std::string(playerId);
    client->connection.SetBearer(bearer);
    client->configured = true;
    ++client->credentialGeneration;
    return true;
  }
  void ClearAuthenticatedSession() override {
    ++clears;
    client->connection.SetBearer("");
    client->configured = false;
    ++client->credentialGeneration;
  }
  std::optional<std::string> VerifiedSharedWorldUrl() const override { return verified; }
  bool CanUploadWorld() const override { return canUpload; }
  // Each step ends at once and leaves its scripted failure in the server client's error.
  Engine::Routine UploadWorld() override { return Step(uploads, uploadError); }
  Engine::Routine CompleteCommittee() override {
    return Step(committees, std::nullopt, [this] { client->connection.PendingCommittee.reset(); });
  }
  Engine::Routine CompleteAlliance() override {
    return Step(alliances, std::nullopt, [this] { client->connection.PendingAlliance.reset(); });
  }

  Testing::FakeArenaRemoteClient* client;
  bool canUpload = true;
  int uploads = 0;
  int committees = 0;
  int alliances = 0;
  std::optional<std::string> uploadError;
  bool refuse = false;
  std::vector<Adopt> adopts;
  int clears = 0;
  std::optional<std::string> verified;

 private:
  Engine::Routine Step(int& count, std::optional<std::string> failure, std::function<void()> onSuccess = {}) {
    ++count;
    client->error = failure;
    if (!failure && onSuccess) onSuccess();
    co_return;
  }
};

// A reply of a server that speaks this build's protocol.
inline Server::WebResponse Echoed(int64_t status, std::string body) {
  return Testing::ScriptedWebTransport::Reply(status, std::move(body), {{"X-Quarn-Resource-Encounter", "1"}});
}

// No answer at all: the connection failed in the way given.
inline Server::WebResponse NoAnswer(Server::WebOutcome outcome) {
  Server::WebResponse response;
  response.Outcome = outcome;
  response.TransportError = "transport text";
  return response;
}

inline std::string Header(const Testing::ScriptedWebTransport::Sent& sent, std::string_view name) {
  for (const Server::WebHeader& header : sent.Headers)
    if (header.Name == name) return header.Value;
  return {};
}

// Answers every request in flight, frame by frame of `step`, until two frames pass with none and
// the HUD idle or `frameLimit` frames have run: the shared world's as `world` does under the
// request's bearer (`served` counts the transport's requests already answered), the game
// server's from the fake client. Returns how many shared-world requests it answered.
inline size_t ServeFromWorld(Testing::OfflineHud& hud, Testing::FrameDriver& frames,
                             Testing::ScriptedWebTransport& transport, size_t& served, Testing::FakeWorldServer& world,
                             double step, int frameLimit) {
  size_t answers = 0;
  int quiet = 0;
  for (int frame = 0; frame < frameLimit && quiet < 2; ++frame) {
    frames.Step(step);
    bool answered = false;
    while (served < transport.Requests().size()) {
      const Testing::ScriptedWebTransport::Sent sent = transport.Requests()[served++];
      const size_t at = sent.Url.rfind("/shared-world/");
      const std::string operation = at == std::string::npos ? std::string() : sent.Url.substr(at + 14);
      std::string bearer = Header(sent, "Authorization");
      if (bearer.starts_with("Bearer ")) bearer.erase(0, 7);
      const Testing::FakeWorldServer::Response response = world.Handle(operation, bearer, sent.Body);
      transport.AnswerNext(Echoed(response.Status, response.Body));
      ++answers;
      answered = true;
    }
    while (hud.client.InFlight() > 0) {
      hud.client.AnswerNext();
      answered = true;
    }
    quiet = answered || hud.hud->Context().Busy().homeBusy ? 0 : quiet + 1;
  }
  return answers;
}

// The HUD over a new colony with the fake server client, its shared-world client sending
// through a scripted transport and signing in through the fake accounts, and the failures it
// records kept in order.
class SharedWorldClientTest : public ::testing::Test {
 public:
  SharedWorldClientTest() {
    Server::ArenaCredentialStore::Install();
    Begin(false);
  }
  ~SharedWorldClientTest() override { Finish(); }

  // A new HUD and session over a data folder without connection files or save.
  void Restart(bool english = false) {
    Finish();
    const std::filesystem::path folder = hud.dataFolder.Path();
    std::filesystem::remove(folder / SharedWorldClient::PlayerFileName);
    std::filesystem::remove(folder / SharedWorldClient::OperatorFileName);
    std::filesystem::remove_all(folder / Session::GameSession::SavesFolder);
    hud.client = Testing::FakeArenaRemoteClient();
    transport = Testing::ScriptedWebTransport();
    accounts = FakeAccounts(hud.client);
    recorded.clear();
    Begin(english);
  }

  // The game stops without saving and starts again from what is on disk, with the same server
  // client and transport.
  void Reload() {
    const bool english = Context().English();
    const bool configured = hud.client.configured;
    Finish();
    Begin(english);
    hud.client.configured = configured;
  }

  SharedWorldClient& Client() { return hud.hud->SharedWorld(); }
  HudContext& Context() { return hud.hud->Context(); }
  // Starts a routine on the HUD and runs a frame.
  void Start(Engine::Routine routine) {
    Context().StartRoutine(std::move(routine));
    frames.Step(0.02);
  }
  void Frames(int count, double seconds = 0.02) { frames.StepFrames(count, seconds); }
  double Unscaled() const { return Engine::Runtime::Current().Time().UnscaledTime(); }

  void SignInPlayer() { SwitchPlayer("p-1", std::string(PlayerToken)); }
  // The server client now holds this player and token (none: signed out).
  void SwitchPlayer(const std::string& player, const std::string& token) {
    hud.client.connection.Url = std::string(PlayerBase);
    hud.client.connection.PlayerId = player;
    hud.client.connection.SetBearer(token);
    hud.client.configured = !token.empty();
    ++hud.client.credentialGeneration;
  }
  void WriteOperatorFile(std::string_view token, std::string_view fingerprint) {
    HomeConnection connection{std::string(OperatorBase) + "/", std::string(token), std::string(fingerprint)};
    ASSERT_TRUE(Engine::FileSystem::WriteFile(hud.dataFolder.Path() / SharedWorldClient::OperatorFileName,
                                              Engine::Json::ToJsonText(connection, Engine::Json::Profile::Save))
                    .ok);
  }
  void WritePlayerFile(const std::string& player, std::string_view token) {
    Core::ArenaConnection connection;
    connection.Url = std::string(PlayerBase);
    connection.PlayerId = player;
    ASSERT_TRUE(connection.SetBearer(token));
    ASSERT_TRUE(Engine::FileSystem::WriteFile(Client().HomePlayerPath(),
                                              Engine::Json::ToJsonText(connection, Engine::Json::Profile::Save))
                    .ok);
  }
  std::string ReadPlayerFile() const {
    const Engine::FileReadResult read =
        Engine::FileSystem::ReadFile(hud.dataFolder.Path() / SharedWorldClient::PlayerFileName);
    EXPECT_TRUE(read.ok);
    return read.bytes;
  }
  // Another writer took the save profile: the next game save is a conflict.
  void TakeSaveFromAnotherWriter() {
    const std::filesystem::path saves = hud.dataFolder.Path() / Session::GameSession::SavesFolder;
    std::filesystem::create_directories(saves);
    ASSERT_TRUE(Engine::FileSystem::WriteFile(saves / "debug.json", "{\"ResourceModelVersion\": 79}").ok);
  }

  Testing::OfflineHud hud;
  Testing::FrameDriver frames;
  Testing::ScriptedWebTransport transport;
  FakeAccounts accounts{hud.client};
  std::vector<std::pair<std::string, FrontierFailure208>> recorded;

 private:
  void Begin(bool english) {
    ASSERT_TRUE(hud.StartHud(frames, english));
    Client().SetTransport(&transport);
    Client().SetAccounts(&accounts);
    Context().HooksOf<SharedWorldHooks>().RecordFrontierFailure208 =
        [this](const std::string& message, FrontierFailure208 kind) { recorded.emplace_back(message, kind); };
  }
  void Finish() {
    if (!hud.hud) return;
    hud.End(frames);
    if (hud.session) Engine::Object::Destroy(&hud.session->GetGameObject());
    frames.Step(0.02);
    hud.hud = nullptr;
    hud.session = nullptr;
  }
};

}  // namespace QuarnHalvane::UI::SharedWorldTest
