// The salvage and Ark cards signed in, over the real session, its save on disk and real HTTPS
// exchanges with a loopback server that answers the game server's routes and, for the shared
// world, from the fake world server: a debris marker's card sends its salvage command only once
// it is on disk, a game stopped before the answer re-sends the very same command from the
// card's pending-result button, and a colony site's Ark card sends the Ark fleet.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colony_link/colony_world_link.h"
#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/game_object.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "server/arena_server_client.h"
#include "server/curl_web_transport.h"
#include "server/salvage_target_207.h"
#include "server/shared_world_session_207.h"
#include "session/game_session.h"
#include "testing/curl_web_transport_seam.h"
#include "testing/fake_world_server.h"
#include "testing/loopback_session_fixture.h"
#include "testing/phone_screen.h"
#include "testing/shared_world_loopback_fixture.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/salvage_screens.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_screens.h"

namespace QuarnHalvane::UI {
namespace {

namespace Json = Engine::Json;
using Testing::FakeWorldServer;
using Testing::LoopbackHttpsServer;

// The game server's view of "p1", which owns the colony economy, at world revision 7.
std::string View(bool upload) { return Testing::SharedWorldView(upload, true); }

class SalvageArkLoopbackTest : public Testing::SharedWorldLoopbackFixture {
 protected:
  SalvageArkLoopbackTest() : SharedWorldLoopbackFixture("salvage") {
    server.Answer(ArenaPath("state"), Reply(View(false)));
    server.Answer(ArenaPath("world"), Reply(View(false)));
    server.Answer(ArenaPath("world-save"), Reply(View(true)));
  }

  // A colony signed in as "p1" whose economy the server owns: Salvagers in march slot 1, an Ark
  // in slot 2, and the server's salvage and Ark sections open in its last world.
  void PrepareColony() {
    StartSession();
    Core::FleetSaveData& fleet = *session->Fleet();
    fleet.Slots.at(0).State = Core::FleetSlotState::Allocated;
    fleet.Slots.at(0).Entries = {{"Unit_Salvager", 1, 8, 0, std::nullopt}};
    fleet.Slots.at(1).State = Core::FleetSlotState::Allocated;
    fleet.Slots.at(1).Entries = {{"Unit_Ark", 1, 1, 0, std::nullopt}};
    session->Flux()->Refund(20);
    session->SaveNow();
    profile = session->ColonyLink()->State().Profile;
    End();
    Json::Object connection = SignedConnection();
    connection.Set("ColonyEconomy", true);
    connection.Set("AppliedWorldRevision", 7);
    connection.Set("WorldCheckpointRevision", 7);
    connection.Set(
        "WorldCheckpoint",
        Json::Parse(R"({"Salvage207":{"Protocol":1},"Ark207":{"Protocol":1},"ColonyLink":{"Profile":")" + profile +
                    R"("},"Fleet":{"Slots":[{"SlotIndex":0,"State":1},{"SlotIndex":1,"State":1}]}})")
            .Value);
    connection.Set("CachedView", Json::Parse(View(false)).Value);
    WriteConnection(std::move(connection));
    // The server's sections as the last merged world left them in the save.
    Json::Value document = Json::Parse(ReadText(SaveFile())).Value;
    document.AsObject().Set("Salvage207", Json::Parse(R"({"Protocol":1,"Missions":[]})").Value);
    document.AsObject().Set("Ark207", Json::Parse(R"({"Protocol":1,"Missions":[]})").Value);
    std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << Json::WriteIndented(document);
  }

  // The session from disk and the HUD's world family over it, on the frontier.
  void StartGame() {
    ASSERT_NO_FATAL_FAILURE(StartHud(WorldScreens::Rows()));
    ASSERT_TRUE(client->Connection().ColonyEconomy) << "the server owns the colony economy";
    hud->Context().HooksOf<ReopenHooks>().ShowWorldMap();
    ASSERT_TRUE(FramesUntil([this] { return Client().HomeState().has_value() && !hud->Context().Busy().homeBusy; }));
    ASSERT_TRUE(Frontier().FrontierFullscreen());
    // The world server's document now carries a debris field beside the player's colony.
    Core::TestWorldState document = *Client().HomeState();
    document.LayoutVersion = 4;
    Core::TestColony* player = nullptr;
    for (Core::TestColony& colony : document.Colonies)
      if (colony.Id == "p1") player = &colony;
    ASSERT_NE(player, nullptr) << "the world server placed the player's colony";
    player->LinkedProfile = profile;
    Core::DebrisFieldSaveData field;
    field.Id = 5;
    field.Packed = (player->X + 3) + player->Y * 1000;
    field.SpawnedAt = document.SettledAt - 10;
    field.ExpiresAt = document.SettledAt + 7200;
    field.RemainingMetal = 900;
    document.Debris.Fields = {field};
    Client().SetHomeState(document, "p1");
    // No poll replaces it while the test runs.
    Client().SetHomePollAt(1e12);
    Frontier().RefreshFrontierLiveMarkers();
  }
  FrontierScreen& Frontier() { return hud->Feature<FrontierScreen>(); }
  SalvageScreens& Salvage() { return hud->Feature<SalvageScreens>(); }
  Engine::UI::Button* ButtonOf(const std::string& name) {
    Engine::GameObject* card = Frontier().FrontierCard();
    Engine::GameObject* found = card ? card->Find("Viewport/Content/" + name) : nullptr;
    if (!found && card) found = card->Find("PinnedActions/" + name);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  WorldAtlasGraphic::MarkerRef MarkerOf(std::string_view kind) {
    for (const auto& marker : Frontier().AtlasView()->Markers)
      if (marker && marker->Kind == kind) return marker;
    return nullptr;
  }

  std::string profile;
};

TEST_F(SalvageArkLoopbackTest, ADebrisMarkersSalvageIsOnDiskBeforeItLeavesAndVerifiedUnderItsRequestIdAfterARestart) {
  PrepareColony();
  server.Answer(ArenaPath("salvage"), Reply(View(false), true));
  StartGame();
  const WorldAtlasGraphic::MarkerRef debris = MarkerOf("debris");
  ASSERT_NE(debris, nullptr);
  Frontier().SelectFrontierTarget(debris);
  frames.Step(0.05);
  Engine::UI::Button* send = ButtonOf("SalvageSend207");
  ASSERT_NE(send, nullptr);
  ASSERT_TRUE(FramesUntil([&] {
    hud->Context().Sheets().RefreshDetails()();
    return send->IsInteractable();
  }));
  send->OnClick().Raise();
  ASSERT_TRUE(FramesUntil([&] { return !Bodies("salvage").empty(); })) << client->Error().value_or("no error");
  const std::string sent = Bodies("salvage").front();
  const Json::Value body = Json::Parse(sent).Value;
  EXPECT_EQ(body.Find("action")->AsString(), "dispatch");
  EXPECT_EQ(body.Find("field")->AsInt64(), 5);
  EXPECT_EQ(body.Find("slot")->AsInt64(), 0);
  const Json::Value onDisk = SavedConnection();
  ASSERT_NE(onDisk.Find("PendingColony"), nullptr) << "stored before it left";
  EXPECT_EQ(Json::WriteCompact(*onDisk.Find("PendingColony")), sent);
  EXPECT_EQ(onDisk.Find("PendingColonyOperation")->AsString(), "salvage");

  // The answer never came; the game starts again from disk.
  EndHud();
  End();
  server.Answer(ArenaPath("salvage"), Reply(View(false)));
  StartGame();
  hud->Context().HooksOf<FrontierHooks>().ShowSalvageTargets207();
  Engine::UI::Button* verify = ButtonOf("SalvagePending207");
  ASSERT_NE(verify, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return Salvage().SalvageIdle207(); }));
  verify->OnClick().Raise();
  ASSERT_TRUE(FramesUntil([&] { return Bodies("salvage").size() == 2 && !Salvage().SalvageUiBusy207(); }))
      << client->Error().value_or("no error");
  EXPECT_EQ(Bodies("salvage")[1], sent) << "the same command under the same request id";
  EXPECT_EQ(client->LastColonyRequestId(), std::optional<std::string>(body.Find("requestId")->AsString()));
  EXPECT_EQ(SavedConnection().Find("PendingColony"), nullptr) << "answered and merged, the command is done";
  EXPECT_EQ(Client().HomeError(), std::nullopt);
  EXPECT_EQ(hud->Feature<FrontierScreen>().FrontierCard()->Find("Viewport/Content/SalvagePending207"), nullptr)
      << "the list is drawn again without the pending result";
}

TEST_F(SalvageArkLoopbackTest, RefreshingTheDebrisListReadsTheColonyAndTheSharedWorldAgain) {
  PrepareColony();
  StartGame();
  hud->Context().HooksOf<FrontierHooks>().ShowSalvageTargets207();
  ASSERT_NE(ButtonOf("SalvageTarget5"), nullptr);
  ASSERT_TRUE(FramesUntil([&] { return Salvage().SalvageIdle207(); }));
  const size_t reads = Bodies("world").size();
  const auto worldStates = [this] {
    size_t count = 0;
    for (const LoopbackHttpsServer::Received& request : server.Requests())
      count += request.Path.find("/shared-world/") != std::string::npos;
    return count;
  };
  const size_t states = worldStates();
  ButtonOf("SalvageRefresh207")->OnClick().Raise();
  ASSERT_TRUE(FramesUntil([&] { return !Salvage().SalvageUiBusy207(); })) << client->Error().value_or("no error");
  EXPECT_GT(Bodies("world").size(), reads) << "the colony's world read again";
  // Under the world server's link protocol the home "state" runs as a colony-link pass.
  EXPECT_GT(worldStates(), states) << "then the shared world's document";
  EXPECT_EQ(Client().HomeError(), std::nullopt);
  // The world server's own document holds no debris: the list is drawn again from it.
  EXPECT_EQ(ButtonOf("SalvageTarget5"), nullptr);
  ASSERT_NE(Frontier().FrontierCard(), nullptr);
  EXPECT_NE(Frontier().FrontierCard()->Find("Viewport/Content/SalvageRefresh207"), nullptr);
}

TEST_F(SalvageArkLoopbackTest, AColonySitesArkCardSendsTheFleetThatCarriesTheArk) {
  PrepareColony();
  server.Answer(ArenaPath("ark"), Reply(View(false)));
  StartGame();
  const WorldAtlasGraphic::MarkerRef site = MarkerOf("site");
  ASSERT_NE(site, nullptr);
  Frontier().SelectFrontierTarget(site);
  frames.Step(0.05);
  Engine::UI::Button* prepare = ButtonOf("Ark207Prepare");
  ASSERT_NE(prepare, nullptr);
  ASSERT_TRUE(prepare->IsInteractable());
  prepare->OnClick().Raise();
  frames.Step(0.05);
  Engine::UI::Button* slot = ButtonOf("Ark207Slot1");
  ASSERT_NE(slot, nullptr);
  Engine::UI::Text* caption = slot->GetGameObject().FindChild("Caption")->GetComponent<Engine::UI::Text>();
  EXPECT_EQ(caption->GetText(), hud->Context().English() ? "Fleet 2 · Send" : "Filo 2 · Gönder");
  EXPECT_EQ(ButtonOf("Ark207Slot0"), nullptr) << "the Salvagers carry no Ark";
  slot->OnClick().Raise();
  ASSERT_TRUE(FramesUntil([&] { return !Bodies("ark").empty(); })) << client->Error().value_or("no error");
  const Json::Value body = Json::Parse(Bodies("ark").front()).Value;
  EXPECT_EQ(body.Find("action")->AsString(), "dispatch");
  EXPECT_EQ(body.Find("target")->AsString(), site->Tag);
  EXPECT_EQ(body.Find("slot")->AsInt64(), 1);
  EXPECT_EQ(body.Find("mapVersion")->AsInt64(), 4);
}

}  // namespace
}  // namespace QuarnHalvane::UI
