#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/save/test_world_state.h"
#include "engine/core/game_object.h"
#include "engine/json/json_write.h"
#include "server/arena_remote_hooks.h"
#include "server/arena_server_client.h"
#include "server/curl_web_transport.h"
#include "server/shared_world_session_207.h"
#include "testing/curl_web_transport_seam.h"
#include "testing/fake_world_server.h"
#include "testing/loopback_session_fixture.h"
#include "testing/phone_screen.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/shared_world/shared_world_client.h"

namespace QuarnHalvane::Testing {

// The game server's view of "p1" at world revision 7, which an upload keeps; the server owns
// the colony economy (and so takes a hunt's Flux) only when asked.
inline std::string SharedWorldView(bool upload, bool serverEconomy = false) {
  Engine::Json::Object view;
  view.Set("PlayerId", "p1");
  view.Set("Quests", Engine::Json::Object());
  view.Set("Progress", Engine::Json::Object());
  view.Set("WorldRevision", 7);
  if (upload) view.Set("AppliedSourceRevision", 7);
  if (serverEconomy) {
    view.Set("ColonyEconomyProtocol", 1);
    view.Set("ColonyCommandProtocol", 140);
  }
  return Engine::Json::WriteCompact(Engine::Json::Value(std::move(view)));
}

// The game's server client behind the accounts port, with the loopback server verified as the
// shared-world address of the integration build.
class LoopbackAccounts final : public UI::SharedWorldClient::IAccounts {
 public:
  LoopbackAccounts(Server::ArenaServerClient& client, std::string url) : client(client), url(std::move(url)) {}
  bool AdoptAuthenticatedSession(std::string_view, std::string_view, std::string_view) override { return false; }
  void ClearAuthenticatedSession() override {}
  std::optional<std::string> VerifiedSharedWorldUrl() const override { return url; }
  bool CanUploadWorld() const override { return client.CanUploadWorld(); }
  Engine::Routine UploadWorld() override { return client.UploadWorld({}); }
  Engine::Routine CompleteCommittee() override { return client.CommitteeCommand("", Engine::Json::Value(), {}); }
  Engine::Routine CompleteAlliance() override { return client.AllianceCommand("", Engine::Json::Value(), {}); }

 private:
  Server::ArenaServerClient& client;
  std::string url;
};

// The real session and the HUD's shared-world client over real HTTPS exchanges with a loopback
// server that answers the game server's routes and, for the shared world, from the fake world
// server's state; "tok" is "p1"'s bearer there.
class SharedWorldLoopbackFixture : public LoopbackSessionFixture {
 protected:
  explicit SharedWorldLoopbackFixture(std::string saveKey) : LoopbackSessionFixture(std::move(saveKey)) {
    UsePhoneScreen();
    CurlWebTransportSeam::Trust(curl, certificate.Pem());
    world.AddAccount("tok", "p1");
    server.Answer(ArenaPath("state"), Reply(SharedWorldView(false)));
    server.Answer(ArenaPath("world-save"), Reply(SharedWorldView(true)));
    // The fake world server is reached only from the server's thread while a request is out.
    server.Fallback([this](const LoopbackHttpsServer::Received& request) { return ToWorld(request); });
  }
  ~SharedWorldLoopbackFixture() override {
    EndHud();
    server.Fallback(nullptr);
  }

  // A "/shared-world/" request answered by the fake world server under its bearer; nothing else.
  std::optional<LoopbackHttpsServer::Route> ToWorld(const LoopbackHttpsServer::Received& request) {
    const size_t at = request.Path.rfind("/shared-world/");
    if (at == std::string::npos) return std::nullopt;
    const std::string* authorization = request.Header("Authorization");
    std::string bearer = authorization ? *authorization : std::string();
    if (bearer.starts_with("Bearer ")) bearer.erase(0, 7);
    const FakeWorldServer::Response answer = world.Handle(request.Path.substr(at + 14), bearer, request.Body);
    LoopbackHttpsServer::Route route = Reply(answer.Body);
    route.Status = answer.Status;
    return route;
  }

  // The session from disk and a HUD of `rows` over it, its shared-world client signed in to the
  // loopback server once the HUD's first read of the server has ended.
  void StartHud(std::span<const UI::HudFeatureRow> rows) {
    EndHud();
    StartSession();
    // The server's world, read before each upload, holds nothing newer than the colony.
    if (client->Connection().ColonyEconomy)
      client->Hooks().TryApplyColonyEconomy = [](const Core::ArenaRemoteView&, bool) {
        return Server::ColonyMergeOutcome{Server::ColonyMergeOutcome::Kind::Applied, std::nullopt};
      };
    hud = UI::ColonyHud::Create(state, rows);
    hud->SetRemote(client);
    frames.StepFrames(2, 0.05);
    ASSERT_TRUE(hud->Built());
    accounts = std::make_unique<LoopbackAccounts>(*client, server.Origin());
    Client().SetBuild({std::string(Server::SharedWorldSession207::IntegrationApplicationId), true, false});
    Client().SetAccounts(accounts.get());
    Client().SetTransport(&curl);
    ASSERT_TRUE(Client().HomePlayerReady());
    ASSERT_TRUE(FramesUntil([this] { return !client->Busy(); }));
  }
  // The home world as one that speaks the colony link.
  void LinkHome() {
    Core::TestWorldState linked;
    linked.ColonyLinkProtocol = 1;
    Client().SetHomeState(linked, "p1");
  }
  void EndHud() {
    if (hud == nullptr) return;
    Engine::Object::Destroy(&hud->GetGameObject());
    frames.Step(0.01);
    hud = nullptr;
  }

  UI::SharedWorldClient& Client() { return hud->SharedWorld(); }
  // The "colony-link" bodies that carried the order.
  int Sent(const std::string& id) const {
    int count = 0;
    for (const LoopbackHttpsServer::Received& request : server.Requests())
      count += request.Path.ends_with("/colony-link") && request.Body.find("\"Dispatch\":{") != std::string::npos &&
               request.Body.find(id) != std::string::npos;
    return count;
  }

  FakeWorldServer world;
  Server::CurlWebTransport curl;
  UI::HudProcessState state;
  UI::ColonyHud* hud = nullptr;
  std::unique_ptr<LoopbackAccounts> accounts;
};

}  // namespace QuarnHalvane::Testing
