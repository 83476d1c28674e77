#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_value.h"
#include "testing/frame_driver.h"
#include "testing/loopback_https_server.h"
#include "testing/scoped_data_folder.h"
#include "testing/test_certificate.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}  // namespace QuarnHalvane::Core
namespace QuarnHalvane::Server {
class ArenaServerClient;
}  // namespace QuarnHalvane::Server
namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::Testing {

// The real session over a real HTTPS exchange with a loopback server whose certificate the
// client pins, its save in a data folder of its own: what the exactly-once tests need to stop
// the game at any point and start it again from disk.
class LoopbackSessionFixture : public ::testing::Test {
 public:
  static constexpr const char* ArenaRoot = "/resource-encounter208/v1/resource-rewards208/v1/arena/";
  static std::string ArenaPath(std::string_view operation) { return ArenaRoot + std::string(operation); }
  static std::string ReadText(const std::filesystem::path& path);
  // The server's reply carrying `body`; a stalled one is never answered.
  static LoopbackHttpsServer::Route Reply(std::string body, bool stall = false);

 protected:
  explicit LoopbackSessionFixture(std::string saveKey);
  ~LoopbackSessionFixture() override;

  std::filesystem::path SaveFile() const;
  Engine::Json::Value SavedConnection() const;
  // A connection signed in to the loopback server as "p1" with the protected bearer "tok".
  Engine::Json::Object SignedConnection() const;
  // The save on disk with `connection` as its arena connection.
  void WriteConnection(Engine::Json::Object connection);

  // A session from what is on disk, in place of any before; throws when it made no server client.
  Server::ArenaServerClient& StartSession();
  // The game stops without a word: nothing is saved on the way out.
  void End();
  // Frames until the condition holds or the exchange, on the transport's thread and the
  // server's, has had ample time.
  bool FramesUntil(const std::function<bool()>& done);
  // The bodies the server received for an arena operation, in order.
  std::vector<std::string> Bodies(std::string_view operation) const;

  std::shared_ptr<const Core::GameDatabase> database;
  ScopedDataFolder dataFolder;
  FrameDriver frames;
  TestCertificate certificate;
  LoopbackHttpsServer server{certificate};
  Session::GameSession* session = nullptr;
  Server::ArenaServerClient* client = nullptr;

 private:
  std::string saveKey;
};

}  // namespace QuarnHalvane::Testing
