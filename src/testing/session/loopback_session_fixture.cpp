/*
 * Runs a game session from its save on disk against a loopback HTTPS server, with game time moving
 * only when frames are stepped. The constructor aims the client at the server's port and
 * certificate before a session exists. A test then edits the save or queues replies, calls
 * StartSession, and steps frames until the exchange has had its effect. The session and client
 * pointers are set and cleared together, so both are null between End and the next start.
 */
#include "testing/loopback_session_fixture.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "server/arena_credential_store.h"
#include "server/arena_server_client.h"
#include "session/game_session.h"
#include "testing/internal_test_tls_seam.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Testing {

namespace Json = Engine::Json;

std::string LoopbackSessionFixture::ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

LoopbackHttpsServer::Route LoopbackSessionFixture::Reply(std::string body, bool stall) {
  return {200, {{"X-Quarn-Resource-Encounter", "1"}}, std::move(body), stall};
}

LoopbackSessionFixture::LoopbackSessionFixture(std::string saveKey)
    : database(ShippedDatabase()), saveKey(std::move(saveKey)) {
  Engine::Log::SetEchoToStderr(false);
  Server::ArenaCredentialStore::Install();
  InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), certificate.Pin());
}

LoopbackSessionFixture::~LoopbackSessionFixture() {
  // This body runs before the members are destroyed, so the session goes while the frame driver
  // and the server still exist.
  End();
  Session::GameSession::PendingCloudProfile().reset();
}

std::filesystem::path LoopbackSessionFixture::SaveFile() const {
  return dataFolder.Path() / Session::GameSession::SavesFolder / (saveKey + ".json");
}

// Returns a copy, because the parsed document dies with this call. The save must already hold an
// "Arena" object with a "Connection" in it.
Json::Value LoopbackSessionFixture::SavedConnection() const {
  Json::Value document = Json::Parse(ReadText(SaveFile())).Value;
  return *document.AsObject().Find("Arena")->AsObject().Find("Connection");
}

Json::Object LoopbackSessionFixture::SignedConnection() const {
  Json::Object connection;
  connection.Set("Url", server.Origin());
  connection.Set("PlayerId", "p1");
  connection.Set("ProtectedBearer", *Server::ArenaCredentialStore::Protect("tok"));
  return connection;
}

void LoopbackSessionFixture::WriteConnection(Json::Object connection) {
  Json::Value document = Json::Parse(ReadText(SaveFile())).Value;
  document.AsObject().Find("Arena")->AsObject().Set("Connection", Json::Value(std::move(connection)));
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // a following StartSession reads it.
  std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << Json::WriteIndented(document);
}

Server::ArenaServerClient& LoopbackSessionFixture::StartSession() {
  End();
  session = Session::GameSession::Create(database, true, saveKey);
  frames.StepFrames(4);
  EXPECT_TRUE(session->IsReady());
  client = dynamic_cast<Server::ArenaServerClient*>(session->Remote());
  if (client == nullptr) throw std::logic_error("the session made no server client");
  return *client;
}

void LoopbackSessionFixture::End() {
  if (session == nullptr) return;
  Engine::Object::Destroy(&session->GetGameObject());
  // Destroy only marks the object; the frame carries it out, and the pointers are dropped after
  // that.
  frames.Step(0.01);
  session = nullptr;
  client = nullptr;
}

bool LoopbackSessionFixture::FramesUntil(const std::function<bool()>& done) {
  // The limit is 20 seconds of real time, while each pass moves the game by only 0.001 s. A
  // condition that already holds steps no frame.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < limit) {
    std::this_thread::yield();
    frames.Step(0.001);
  }
  return done();
}

std::vector<std::string> LoopbackSessionFixture::Bodies(std::string_view operation) const {
  std::vector<std::string> bodies;
  // Paths are compared whole, so "state" matches only the path that ends in "/arena/state" under
  // the arena root.
  const std::string path = ArenaPath(operation);
  for (const auto& received : server.Requests())
    if (received.Path == path) bodies.push_back(received.Body);
  return bodies;
}

}  // namespace QuarnHalvane::Testing
