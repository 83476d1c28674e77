// The shared world's main road as the player walks it, over real HTTPS exchanges with a loopback
// server that answers the account routes and, for the shared world, from the fake world server:
// sign up, keep the recovery code, enter the world, send a gather, follow it in MY FLEETS, recall
// it for its fee, sign out.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "colony_link/colony_world_link.h"
#include "core/save/fleet_save_data.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/core/game_object.h"
#include "engine/input/clipboard.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "server/arena_credential_store.h"
#include "server/curl_web_transport.h"
#include "session/game_session.h"
#include "testing/curl_web_transport_seam.h"
#include "testing/fake_world_server.h"
#include "testing/frame_driver.h"
#include "testing/loopback_https_server.h"
#include "testing/offline_hud.h"
#include "testing/shared_world_client_seam.h"
#include "testing/sheet_page.h"
#include "testing/test_certificate.h"
#include "testing/ui_driver.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/shared_world/shared_world_test_support.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/home_panel.h"
#include "ui/screens/world/world_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Testing::FakeWorldServer;
using Testing::LoopbackHttpsServer;

constexpr const char* Player = "p-31";
constexpr const char* Bearer = "loopback-bearer-31";
constexpr const char* Code = "RC-LOOP-4H2K-77QZ";
constexpr const char* Password = "loopback-parola-2027";
constexpr const char* FieldId = "frontier-resource-1";

LoopbackHttpsServer::Route Echo(int status, std::string body) {
  return {status, {{"X-Quarn-Resource-Encounter", "1"}}, std::move(body), false};
}

class HomePanelLoopbackTest : public ::testing::Test {
 public:
  HomePanelLoopbackTest() : hud(WorldScreens::Rows()) {
    Server::ArenaCredentialStore::Install();
    Engine::Log::SetEchoToStderr(false);
    Testing::CurlWebTransportSeam::Trust(curl, certificate.Pem());
    world.AddAccount(Bearer, Player);
    world.AddSpawn(FakeWorldServer::MetalField(FieldId, 400));
    // The fake world server is reached only from the server's thread while a request is out.
    server.Fallback([this](const LoopbackHttpsServer::Received& request) -> std::optional<LoopbackHttpsServer::Route> {
      if (request.Path.ends_with("/account/register"))
        return Echo(200, std::string(R"({"PlayerId":")") + Player + R"(","Bearer":")" + Bearer +
                             R"(","RecoveryCode":")" + Code + R"("})");
      if (request.Path.ends_with("/account/revoke")) return Echo(200, "{}");
      const size_t at = request.Path.rfind("/shared-world/");
      if (at == std::string::npos) return std::nullopt;
      const std::string* authorization = request.Header("Authorization");
      std::string bearer = authorization ? *authorization : std::string();
      if (bearer.starts_with("Bearer ")) bearer.erase(0, 7);
      const FakeWorldServer::Response answer = world.Handle(request.Path.substr(at + 14), bearer, request.Body);
      return Echo(answer.Status, answer.Body);
    });
    Engine::Clipboard::ReplaceForTests([this](std::string_view text) {
      copied.emplace_back(text);
      return true;
    });
  }
  ~HomePanelLoopbackTest() override {
    Engine::Clipboard::ReplaceForTests(nullptr);
    if (hud.hud) {
      hud.End(frames);
      if (hud.session) Engine::Object::Destroy(&hud.session->GetGameObject());
      frames.Step(0.02);
    }
    server.Fallback(nullptr);
  }

  void Start() {
    ASSERT_TRUE(hud.StartHud(frames, false));
    // The game server already holds this colony's progress.
    hud.client.EditView().Progress.emplace();
    Client().SetTransport(&curl);
    Client().SetAccounts(&accounts);
    Testing::SharedWorldClientSeam::UseBuiltInAddress(Client(), server.Origin());
  }
  SharedWorldClient& Client() { return hud.hud->SharedWorld(); }
  HudContext& Context() { return hud.hud->Context(); }
  Engine::GameObject* Find(const std::string& name) const {
    Engine::GameObject* modal = hud.hud->Sheets().Modal();
    return modal ? Testing::SheetPage::FindUnder(*modal, name) : nullptr;
  }
  std::string Drawn() const {
    std::string all;
    if (Engine::GameObject* modal = hud.hud->Sheets().Modal())
      for (Engine::UI::Text* text : modal->GetComponentsInChildren<Engine::UI::Text>(true))
        all += text->GetText() + "\n";
    return all;
  }
  std::string TextAt(const std::string& name, const std::string& child) const {
    Engine::GameObject* found = Find(name);
    Engine::GameObject* leaf = found ? found->Find(child) : nullptr;
    auto* text = leaf ? leaf->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  // Taps the control as the player does, then lets a frame run.
  void Tap(const std::string& name) {
    Engine::GameObject* found = Find(name);
    ASSERT_NE(found, nullptr) << name << "\n" << Drawn();
    ASSERT_TRUE(ui.Click(*found)) << name;
    frames.Step(0.02);
  }
  // Frames of a few milliseconds until the exchange is over; the network runs on its own threads,
  // the server client's own reads are answered at once.
  bool Until(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::yield();
      frames.Step(0.002);
      while (hud.client.InFlight() > 0) hud.client.AnswerNext();
    }
    return done();
  }
  bool Idle() {
    return Until([this] { return !Context().Busy().homeBusy; });
  }

  Testing::OfflineHud hud;
  Testing::FrameDriver frames;
  Testing::UiDriver ui{frames};
  Testing::TestCertificate certificate;
  LoopbackHttpsServer server{certificate};
  Server::CurlWebTransport curl;
  FakeWorldServer world;
  SharedWorldTest::FakeAccounts accounts{hud.client};
  std::vector<std::string> copied;
};

TEST_F(HomePanelLoopbackTest, SignUpKeepTheCodeEnterSendFollowRecallAndSignOut) {
  Start();
  Context().HooksOf<FrontierHooks>().ShowHomePanel();
  frames.Step(0.02);
  ASSERT_NE(Find("HomeAccountName"), nullptr);
  Tap("HomeAccountName");
  ui.Type("Loop_Komutan");
  Tap("HomeAccountPassword");
  ui.Type(Password);
  Tap("HomeRegister");
  ASSERT_TRUE(Until([this] { return Find("HomeRecoveryCopy") != nullptr; })) << Drawn();
  ASSERT_EQ(accounts.adopts.size(), 1u);
  EXPECT_EQ(accounts.adopts[0].player, Player);
  EXPECT_EQ(Drawn().find(Code), std::string::npos);

  Tap("HomeRecoveryCopy");
  EXPECT_EQ(copied, std::vector<std::string>{Code});
  EXPECT_FALSE(hud.log.Contains(Code));
  EXPECT_FALSE(hud.log.Contains(Password));
  EXPECT_FALSE(hud.log.Contains(Bearer));
  Tap("HomeRecoveryHide");
  EXPECT_EQ(Client().HomeRecovery(), std::nullopt);
  ASSERT_TRUE(Idle());
  ASSERT_NE(Find("HomeRefresh"), nullptr) << Drawn();

  // The account card of a signed-in player enters the world again.
  Tap("HomeAccount");
  Tap("HomeJoin");
  ASSERT_TRUE(Idle());
  ASSERT_TRUE(Until([this] { return Find("HomeRefresh") != nullptr; })) << Drawn();

  // A gather from the first slot, followed on the frontier's MY FLEETS.
  Core::FleetSlotSaveData& slot = hud.session->Fleet()->Slots.at(0);
  slot.State = Core::FleetSlotState::Allocated;
  slot.Entries = {{"Unit_Hauler", 1, 4, 0, std::nullopt}};
  std::optional<Core::ColonyDispatch> order;
  ASSERT_EQ(hud.session->ColonyLink()->Prepare(0, "gather", FieldId, "Metal", order), std::nullopt);
  Context().HooksOf<ReopenHooks>().ShowWorldMap();
  ASSERT_TRUE(Idle());
  Context().HooksOf<FrontierHooks>().ShowLinkedMissions("linked:" + order->Id);
  frames.Step(0.02);
  if (!world.ExpeditionOf(order->Id)) EXPECT_EQ(TextAt("LinkedMission0", "Detail"), "Sunucu yanıtı bekleniyor");

  // The boundary poll sends the order and brings it back outbound.
  for (int i = 0; i < 60; ++i) {
    frames.Step(0.1);
    while (hud.client.InFlight() > 0) hud.client.AnswerNext();
  }
  ASSERT_TRUE(Until([&] { return world.ExpeditionOf(order->Id) != nullptr && !Context().Busy().homeBusy; }))
      << Client().HomeError().value_or("no error") << "\n"
      << Drawn();
  ASSERT_TRUE(Until([this] { return TextAt("LinkedMission0", "Detail") == "Kaynağa gidiyor"; })) << Drawn();
  const std::string first = TextAt("LinkedTime0", "Stat_0/Value");
  frames.StepFrames(10, 0.3);
  EXPECT_NE(TextAt("LinkedTime0", "Stat_0/Value"), first);

  // The recall opens once no request of the pass is out.
  ASSERT_TRUE(Until([this] {
    Engine::GameObject* recall = Find("LinkedRecall0");
    return recall && ui.IsInteractable(*recall);
  })) << Drawn();
  const int64_t velix = hud.session->Diamond()->Balance();
  Tap("LinkedRecall0");
  EXPECT_EQ(hud.session->Diamond()->Balance(), velix - 50);
  ASSERT_TRUE(Until([this] { return TextAt("LinkedMission0", "Detail") == "Dönüş"; })) << Drawn();
  EXPECT_EQ(hud.session->Diamond()->Balance(), velix - 50);
  EXPECT_EQ(Find("LinkedRecall0"), nullptr);

  // Once the pass that carried the recall is over, sign out from the account card.
  ASSERT_TRUE(Idle());
  Context().HooksOf<FrontierHooks>().ShowHomePanel();
  frames.Step(0.02);
  ASSERT_TRUE(Idle());
  Tap("HomeAccount");
  Tap("HomeLogout");
  ASSERT_TRUE(Until([this] { return Find("HomeAccountName") != nullptr; })) << Drawn();
  EXPECT_EQ(accounts.clears, 1);
  bool revoked = false;
  for (const LoopbackHttpsServer::Received& request : server.Requests())
    if (request.Path.ends_with("/account/revoke"))
      revoked = request.Body == R"({"sessionId":")" + HomePanel::SessionId(Bearer) + R"("})";
  EXPECT_TRUE(revoked);
  EXPECT_FALSE(hud.log.Contains(Bearer));
}

}  // namespace
}  // namespace QuarnHalvane::UI
