#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/save/arena_secrets_port.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_test_support.h"
#include "server/curl_web_transport.h"
#include "testing/frame_driver.h"
#include "testing/internal_test_tls_seam.h"
#include "testing/loopback_https_server.h"
#include "testing/test_certificate.h"

namespace QuarnHalvane::Testing {

// A server client over the real transport, aimed at a loopback HTTPS server with its certificate
// pinned, its routines run by a routine owner on frames of the driver. Secrets are marked, so a
// test reads what the record keeps; the log is captured, so a test searches it for secrets.
class LoopbackClientTest : public ::testing::Test {
 protected:
  LoopbackClientTest() {
    Engine::Log::SetEchoToStderr(false);
    Core::ArenaSecretsPort::Install(&secrets);
    InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), certificate.Pin());
    object = Engine::GameObject::Create("Screen");
    owner = object->AddComponent<RoutineOwner>();
  }
  ~LoopbackClientTest() override {
    EndRoutines();
    client.reset();
    Core::ArenaSecretsPort::Install(nullptr);
  }

  // Stops the routines still running (their owner goes) and lets the frame after it run.
  void EndRoutines() {
    if (object == nullptr) return;
    Engine::Object::Destroy(object);
    object = nullptr;
    owner = nullptr;
    frames.Step(0.1);
  }

  Server::ArenaServerClient& Make(Server::ArenaConnection record) {
    client = std::make_unique<Server::ArenaServerClient>(session, std::move(record), transport);
    session.connection = &client->Connection();
    return *client;
  }

  // Frames until the condition holds or the exchanges, on the transport's thread and the
  // server's, have had ample time.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::yield();
      frames.GetRuntime().Tasks().WaitIdle();
      frames.Step(0.001);
    }
    return done();
  }

  // The paths the server received, in order.
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& received : server.Requests()) paths.push_back(received.Path);
    return paths;
  }

  // An answer as the game server gives it, with its protocol header.
  static LoopbackHttpsServer::Route Reply(std::string body, int status = 200) {
    return {status, {{"X-Quarn-Resource-Encounter", "1"}}, std::move(body), false};
  }

  Engine::LogCapture log;
  MarkedSecrets secrets;
  FrameDriver frames;
  TestCertificate certificate;
  LoopbackHttpsServer server{certificate};
  Server::CurlWebTransport transport;
  FakeRemoteSession session;
  std::unique_ptr<Server::ArenaServerClient> client;
  Engine::GameObject* object = nullptr;
  RoutineOwner* owner = nullptr;
};

}  // namespace QuarnHalvane::Testing
