// The captain growth and development sheets through the UI driver on the phone's 390 × 844
// screen, in both languages, for the eye: build/<profile>/artifacts/captain_*.png. The walk picks
// a captain on the growth sheet, raises it one level through the confirmation and completes a
// chevron on the Rank tab.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "captains/captain_growth.h"
#include "core/save/captain_roster_save_data.h"
#include "engine/core/game_object.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/captains/captain_development_screens.h"
#include "ui/screens/captains/captain_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Core::CaptainSaveData;

CaptainSaveData Captain(const char* id, int32_t level, int32_t rank, int32_t steps) {
  CaptainSaveData captain;
  captain.CaptainId = id;
  captain.Level = level;
  captain.Rank = rank;
  captain.RankSteps = steps;
  return captain;
}

class CaptainDevelopmentPicturesTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  CaptainDevelopmentPicturesTest() : OfflineHud(CaptainScreens::Rows()) {}
  void TearDown() override {
    if (hud != nullptr) End(runtime);
  }
  // A roster of four captains, one of them a legacy record, with XP for two levels and shards for
  // a chevron.
  void Start(bool english) {
    ASSERT_TRUE(StartHud(runtime, english));
    Core::CaptainRosterSaveData& roster = *session->Captains();
    roster.Owned = {Captain("CAP_B01", 1, 2, 1), Captain("CAP_P01", 6, 3, 2), Captain("CAP_O02", 4, 1, 0),
                    Captain("CAP_LEGACY_3", 9, 1, 0)};
    roster.Shards = {{"CAP_B01", 40}, {"CAP_P01", 3}};
    roster.TacticalReports = 12'500;
  }
  CaptainDevelopmentScreens& Screens() { return hud->Feature<CaptainDevelopmentScreens>(); }
  const CaptainSaveData& First() { return session->Captains()->Owned.front(); }
  bool Click(std::string_view name) {
    Engine::GameObject* object = driver.FindByName(name);
    return object && driver.Click(*object);
  }
  void Save(const std::string& name, bool english) {
    driver.Frame();
    driver.Frame();
    ASSERT_TRUE(driver.RenderPng(Testing::ArtifactPath(name + (english ? "_en" : "_tr") + ".png").string()).ok);
  }

  void Walk(bool english) {
    Start(english);
    hud->Context().HooksOf<DrawerHooks>().OpenCaptainGrowth();
    driver.Frame();
    EXPECT_EQ(Title(), english ? "Captain Hall" : "Kaptan Salonu");
    Save("captain_growth", english);

    ASSERT_TRUE(Click("GrowthCaptain207Roster:CAP_B01"));
    ASSERT_TRUE(Click("Confirm"));
    ASSERT_NE(driver.FindByName("CaptainLevelSummary"), nullptr);
    Save("captain_level", english);

    ASSERT_TRUE(Click("GrowthLevel:2"));
    EXPECT_EQ(Title(), english ? "Confirm development" : "Geliştirmeyi onayla");
    Save("captain_confirm", english);
    ASSERT_TRUE(Click("GrowthConfirm"));
    EXPECT_EQ(First().Level, 2);

    ASSERT_TRUE(Click("CaptainRankTab"));
    ASSERT_NE(driver.FindByName("RankProgress"), nullptr);
    Save("captain_rank", english);
    ASSERT_TRUE(Click("GrowthRankStep"));
    EXPECT_EQ(First().RankSteps, 2);
  }

  Testing::FrameDriver runtime;
  Testing::UiDriver driver{runtime};
};

TEST_F(CaptainDevelopmentPicturesTest, GrowthLevelConfirmAndRankInTurkish) { Walk(false); }
TEST_F(CaptainDevelopmentPicturesTest, GrowthLevelConfirmAndRankInEnglish) { Walk(true); }

}  // namespace
}  // namespace QuarnHalvane::UI
