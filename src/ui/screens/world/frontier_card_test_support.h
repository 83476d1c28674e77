/*
 * Builds sample world documents and drives an offline HUD so that tests can read the frontier
 * card. Resource and World make a document; Start brings up the HUD, signs it in and opens the
 * map, and SetWorld then hands a document to the client. The card readers go through InCard, so
 * with no card they yield null or a marker text. Client, Context, Screen and Hooks dereference the
 * running HUD and are valid only between Start and Stop.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "core/save/test_world_state.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "server/arena_credential_store.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scripted_web_transport.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/shared_world/shared_world_test_support.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/world_screens.h"

namespace QuarnHalvane::UI::FrontierCardTest {

constexpr int64_t Settled = 5000;
constexpr int64_t Far = 9'000'000'000;

// The defaults give a partly used resource: 800 of 1000 left, born at 4000, before the settled
// 5000, and ten units from the player's colony on each axis.
inline Core::FrontierSpawn Resource(std::string id, int64_t remaining = 800, int64_t capacity = 1000) {
  Core::FrontierSpawn spawn;
  spawn.Id = std::move(id);
  spawn.Kind = "resource";
  spawn.Resource = "Metal";
  spawn.Level = 2;
  spawn.X = 130;
  spawn.Y = 350;
  spawn.BornAt = 4000;
  spawn.ExpiresAt = Far;
  spawn.Remaining = remaining;
  spawn.Capacity = capacity;
  return spawn;
}

// A document settled at 5000 with the player's colony "c-7" at (120, 340) and these spawns.
inline Core::TestWorldState World(std::initializer_list<Core::FrontierSpawn> spawns, bool withPlayer = true) {
  Core::TestWorldState state;
  state.SettledAt = Settled;
  state.WarEnabled = true;
  // The optional has to hold a value before the loop below reaches through it.
  state.Frontier.emplace();
  for (const Core::FrontierSpawn& spawn : spawns) state.Frontier->Spawns.push_back(spawn);
  if (withPlayer) {
    Core::TestColony player;
    player.Id = "c-7";
    player.Name = "Ayla";
    player.X = 120;
    player.Y = 340;
    player.Resources.insert_or_assign("Metal", 12345.0);
    player.Ready.insert_or_assign("Unit_Hauler", 6);
    state.Colonies.push_back(player);
  }
  return state;
}

// The HUD with the world family, signed in to the shared world on a scripted transport, the
// frontier map open.
class Fixture : public ::testing::Test {
 public:
  Fixture() : hud(WorldScreens::Rows()) {
    Server::ArenaCredentialStore::Install();
    Engine::Log::SetEchoToStderr(false);
  }
  ~Fixture() override { Stop(); }

  void Start(bool english) {
    // A failed ASSERT_TRUE leaves just this method; the calling test body still runs on.
    ASSERT_TRUE(hud.StartHud(frames, english));
    // Client reaches through the running HUD, so StartHud has to come first. The sign-in fields
    // are filled before the map opens, because the screen's first poll follows from that.
    Client().SetTransport(&transport);
    Client().SetAccounts(&accounts);
    hud.client.connection.Url = std::string(SharedWorldTest::PlayerBase);
    hud.client.connection.PlayerId = "c-7";
    hud.client.connection.SetBearer(SharedWorldTest::PlayerToken);
    hud.client.configured = true;
    ++hud.client.credentialGeneration;
    Context().HooksOf<ReopenHooks>().ShowWorldMap();
    frames.Step(0.05);
    // The screen's first poll ends, so that no request holds the cards busy.
    if (transport.AnswerNext(SharedWorldTest::Echoed(200, R"({"State":{"SettledAt":5000},"ColonyId":"c-7"})")))
      frames.StepFrames(2, 0.02);
  }
  void Stop() {
    // Lets the destructor call this again after a test that already stopped the HUD.
    if (!hud.hud) return;
    hud.End(frames);
    if (hud.session) Engine::Object::Destroy(&hud.session->GetGameObject());
    frames.Step(0.02);
    hud.hud = nullptr;
    hud.session = nullptr;
    // Answers scripted for this run do not carry over into a later Start.
    transport = Testing::ScriptedWebTransport();
  }
  void SetWorld(Core::TestWorldState state) { Client().SetHomeState(std::move(state), "c-7"); }
  // Gives write access to the document HomeState refers to, bypassing SetHomeState. A document
  // must be present, since the result is dereferenced without a test.
  Core::TestWorldState& Doc() { return const_cast<Core::TestWorldState&>(*Client().HomeState()); }

  SharedWorldClient& Client() { return hud.hud->SharedWorld(); }
  HudContext& Context() { return hud.hud->Context(); }
  FrontierScreen& Screen() { return hud.hud->Feature<FrontierScreen>(); }
  FrontierHooks& Hooks() { return Context().HooksOf<FrontierHooks>(); }
  // The card's live refresh, as the HUD's refresh runs it.
  void Refresh() {
    // An empty function means there is nothing to refresh, and the call is skipped.
    if (const std::function<void()> live = Context().Sheets().RefreshDetails()) live();
  }

  Engine::GameObject* InCard(const std::string& path) {
    Engine::GameObject* card = Screen().FrontierCard();
    return card ? card->Find(path) : nullptr;
  }
  std::string CardTitle() { return TextIn("CardHeader/CardTitle"); }
  std::string TextIn(const std::string& path) {
    Engine::GameObject* found = InCard(path);
    auto* text = found ? found->GetComponent<Engine::UI::Text>() : nullptr;
    // The marker tells a missing object or text component from a text that is really empty.
    return text ? text->GetText() : "<none>";
  }
  Engine::UI::Button* ButtonIn(const std::string& path) {
    Engine::GameObject* found = InCard(path);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  Engine::UI::Button* Footer(const std::string& id) { return ButtonIn("PinnedActions/" + id); }
  std::string FooterCaption(const std::string& id) { return TextIn("PinnedActions/" + id + "/Caption"); }

  // The order matters: ui is built on frames and accounts on hud.client, so each follows what it
  // uses. The destructor's Stop runs while all of these members still exist.
  Testing::OfflineHud hud;
  Testing::FrameDriver frames;
  Testing::UiDriver ui{frames};
  Testing::ScriptedWebTransport transport;
  SharedWorldTest::FakeAccounts accounts{hud.client};
};

}  // namespace QuarnHalvane::UI::FrontierCardTest
