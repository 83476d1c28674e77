#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/frame_driver.h"
#include "testing/phone_screen.h"
#include "testing/scoped_data_folder.h"
#include "testing/sheet_page.h"
#include "testing/shipped_game_data.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"

namespace QuarnHalvane::Testing {

// What the HUD's screen tests stand on: the HUD over a new colony of the shipped game data, on
// the phone's screen with a data folder of its own, a fake clock, and a fake server client that
// stays unconfigured unless a test asks for it. A fixture derives from it beside ::testing::Test
// and names the feature rows its HUD makes (none: the host alone).
struct OfflineHud {
  explicit OfflineHud(std::span<const UI::HudFeatureRow> rows = {}) : rows(rows) { UsePhoneScreen(); }

  // Makes the session (on the shared game data unless given other) and the HUD in the language
  // asked for and runs the HUD's first frame; whether the HUD built.
  bool StartHud(FrameDriver& runtime, bool english, bool configuredClient = false,
                std::shared_ptr<const Core::GameDatabase> database = nullptr) {
    Engine::Settings::Shared().SetInt(UI::ColonyHud::EnglishSetting, english ? 1 : 0);
    session =
        QuarnHalvane::Session::GameSession::Create(database ? std::move(database) : ShippedDatabase(), true, "debug");
    hud = UI::ColonyHud::Create(state, rows);
    client.configured = configuredClient;
    hud->SetRemote(&client);
    runtime.Step(0.05);
    return hud->Built();
  }
  void End(FrameDriver& runtime) {
    Engine::Object::Destroy(&hud->GetGameObject());
    runtime.Step(0.05);
  }
  // Ends the HUD and then its session, once; a HUD never started or already closed is left be.
  void Close(FrameDriver& runtime) {
    if (!hud) return;
    End(runtime);
    if (session) Engine::Object::Destroy(&session->GetGameObject());
    runtime.Step(0.02);
    hud = nullptr;
    session = nullptr;
  }

  // The open sheet as a test reads it, and its title ("<no sheet>" without one).
  SheetPage Page() const { return SheetPage(hud->Sheets()); }
  std::string Title() const { return Page().Title(); }

  std::span<const UI::HudFeatureRow> rows;
  FakeArenaRemoteClient client;
  ScopedDataFolder dataFolder;
  UI::HudProcessState state;
  Engine::LogCapture log;
  QuarnHalvane::Session::GameSession* session = nullptr;
  UI::ColonyHud* hud = nullptr;
};

}  // namespace QuarnHalvane::Testing
