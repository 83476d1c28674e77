/*
 * Checks that a clock bound through BindMissionClock208 repaints while its drawing is current,
 * stops when one part of that changes and waits while the account entry gate blocks. The fixture
 * opens a sheet on a signed-in HUD and puts a text row in it; the repaint counts into `paints`,
 * and a test changes one condition, runs a second of frames and reads the count.
 */
#include "ui/hud/widgets/mission_clock_binding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "account/account_entry_gate.h"
#include "engine/core/game_object.h"
#include "engine/settings/settings.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/frame_driver.h"
#include "testing/phone_screen.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/mission_clock_208.h"

namespace QuarnHalvane::UI {
namespace {

// A mission row on an open sheet of a signed-in HUD, its clock counting repaints.
class MissionClockBindingTest : public ::testing::Test {
 public:
  MissionClockBindingTest() {
    Testing::UsePhoneScreen();
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, 1);
    QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    client.connection.PlayerId = "player-1";
    hud = ColonyHud::Create(state, {});
    hud->SetRemote(&client);
    frames.Step(0.05);
    // The row is built inside the open sheet's content, so the sheet has to be opened first.
    hud->Sheets().OpenSheet("Missions");
    row = &HudWidgets::Label(*hud->Sheets().Content(), "MissionTime", "", 12);
  }
  ~MissionClockBindingTest() override {
    Engine::Object::Destroy(&hud->GetGameObject());
    frames.Step(0.05);
  }
  MissionClock208* Bind() {
    // The revision is read through `this` whenever the clock tests itself, so raising the field
    // after binding makes it differ from the value captured here, 7 at the start.
    return BindMissionClock208(
        hud->Context(), *row, [this] { ++paints; }, [this] { return revision; });
  }
  // A second of frames.
  void Second() {
    // A fresh binding paints on frames 1, 4, 7 and 10; a running one then paints on frames 3, 6
    // and 9 of the next second. Hence the tests expect at least 3.
    for (int i = 0; i < 10; ++i) frames.Step(0.1);
  }

  Testing::FakeArenaRemoteClient client;
  Testing::ScopedDataFolder dataFolder;
  HudProcessState state;
  Testing::FrameDriver frames;
  ColonyHud* hud = nullptr;
  Engine::UI::Text* row = nullptr;
  int64_t revision = 7;
  int paints = 0;
};

TEST_F(MissionClockBindingTest, ItRepaintsUntilTheDrawingStopsBeingCurrent) {
  struct Case {
    const char* name;
    std::function<void(MissionClockBindingTest&)> change;
    bool keeps;
  };
  const std::vector<Case> cases = {
      {"nothing changes", [](MissionClockBindingTest&) {}, true},
      {"another player", [](MissionClockBindingTest& t) { t.client.connection.PlayerId = "player-2"; }, false},
      {"new credentials", [](MissionClockBindingTest& t) { ++t.client.credentialGeneration; }, false},
      {"the card was cleared", [](MissionClockBindingTest& t) { ++t.revision; }, false},
      {"the sheet closed", [](MissionClockBindingTest& t) { t.hud->Sheets().CloseSheet(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so a round starts by restoring an open sheet with a row and the
    // first player. The raised credential generation and revision may stay, since binding captures
    // the values of that moment.
    if (!hud->Sheets().Modal()) {
      hud->Sheets().OpenSheet("Missions");
      row = &HudWidgets::Label(*hud->Sheets().Content(), "MissionTime", "", 12);
    }
    client.connection.PlayerId = "player-1";
    MissionClock208* clock = Bind();
    Second();
    EXPECT_GE(paints, 3);
    c.change(*this);
    paints = 0;
    Second();
    if (c.keeps) {
      EXPECT_GE(paints, 3);
      EXPECT_TRUE(clock->Bound());
    } else {
      EXPECT_EQ(paints, 0);
      // The clock sits on a row of the sheet, so it is looked at only while a sheet is open.
      if (hud->Sheets().Modal()) EXPECT_FALSE(clock->Bound());
    }
    paints = 0;
  }
}

TEST_F(MissionClockBindingTest, ItWaitsWhileTheEntryGateHoldsPlay) {
  MissionClock208* clock = Bind();
  {
    // The gate blocks from its creation until Admit. It is asked inside the repaint and not in the
    // clock's test, so the clock stays bound and paints again once admitted.
    Account::AccountEntryGate gate;
    Second();
    EXPECT_EQ(paints, 0);
    EXPECT_TRUE(clock->Bound());
    gate.Admit();
    Second();
    EXPECT_GE(paints, 3);
  }
  paints = 0;
  Second();
  EXPECT_GE(paints, 3) << "no gate at all";
}

}  // namespace
}  // namespace QuarnHalvane::UI
