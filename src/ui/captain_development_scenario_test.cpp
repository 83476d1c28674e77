// The running HUD through the UI driver: the chrome's Captains button, a captain owned on the
// captains sheet, its Level tab's +1 confirmed and a chevron on its Rank tab.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/save/captain_roster_save_data.h"
#include "engine/core/game_object.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"

namespace QuarnHalvane::UI {
namespace {

// The parameter is the language: true runs the scenario in English, false in Turkish.
class CaptainDevelopmentScenarioTest : public ::testing::TestWithParam<bool>, public Testing::OfflineHud {
 public:
  CaptainDevelopmentScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}
  void TearDown() override {
    if (hud != nullptr) End(runtime);
  }
  // Needs a started session, and is called before the captains sheet opens so that the sheet is
  // drawn from this roster. Both captains start at level 1, with 5 shards for CAP_B01 and 1'000
  // tactical reports in hand.
  void HoldCaptains() {
    Core::CaptainRosterSaveData& roster = *session->Captains();
    roster.Owned.clear();
    for (const char* id : {"CAP_B01", "CAP_P01"}) {
      Core::CaptainSaveData owned;
      owned.CaptainId = id;
      owned.Level = 1;
      roster.Owned.push_back(owned);
    }
    roster.Shards = {{"CAP_B01", 5}};
    roster.TacticalReports = 1'000;
  }
  // CAP_B01 is put in first, so the front of the list is the captain whose page the test opens.
  // Reading it anew each time shows the level and rank as they stand after the last press.
  const Core::CaptainSaveData& First() { return session->Captains()->Owned.front(); }
  bool Click(std::string_view name) {
    Engine::GameObject* object = ui.FindByName(name);
    const bool clicked = object && ui.Click(*object);
    runtime.StepFrames(2, 0.3);
    return clicked;
  }

  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

TEST_P(CaptainDevelopmentScenarioTest, CaptainsACaptainPlusOneConfirmedAndARankStep) {
  const bool english = GetParam();
  ASSERT_TRUE(StartHud(runtime, english));
  HoldCaptains();
  ASSERT_TRUE(Click("Nav_0"));
  ASSERT_TRUE(Click("Captain_CAP_B01"));
  ASSERT_NE(ui.FindByName("CaptainLevelSummary"), nullptr);
  EXPECT_EQ(Title(), "Ece Tan");

  // This press only asks. The level is still 1 while the confirmation sheet is up, and becomes 1 +
  // 1 = 2 after GrowthConfirm, which also leads back to the captain's page.
  ASSERT_TRUE(Click("GrowthLevel:2"));
  EXPECT_EQ(Title(), english ? "Confirm development" : "Geliştirmeyi onayla");
  EXPECT_EQ(First().Level, 1);
  ASSERT_TRUE(Click("GrowthConfirm"));
  EXPECT_EQ(First().Level, 2);
  EXPECT_EQ(Title(), "Ece Tan");

  ASSERT_TRUE(Click("CaptainRankTab"));
  ASSERT_NE(ui.FindByName("RankProgress"), nullptr);
  // Unlike the level, the rank step is taken on the press itself, with no confirmation between.
  ASSERT_TRUE(Click("GrowthRankStep"));
  EXPECT_EQ(First().RankSteps, 1);

  // The footer leads back to the captains sheet.
  ASSERT_TRUE(Click("GrowthBack"));
  EXPECT_NE(ui.FindByName("Captain_CAP_B01"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptainDevelopmentScenarioTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "Turkish"; });

}  // namespace
}  // namespace QuarnHalvane::UI
