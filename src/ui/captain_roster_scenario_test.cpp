/*
 * Plays the captains sheet over the shipped data to show how it tells owned captains from those
 * held only as shards. The database is loaded with its pictures first, then the HUD starts on it,
 * then the roster is filled, and only then is the sheet opened, since it draws what the roster
 * holds at that time. Owned captains must show the catalogue's own sprite; shard captains must
 * show another, grey one under a glass. The parameter chooses the language, which also names the
 * pictures written.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/captain_presentation_catalog.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/image.h"
#include "engine/ui/pixel_texture.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/pictured_game_data.h"
#include "testing/ui_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/captain_shard_glass.h"

namespace QuarnHalvane::UI {
namespace {

// The whole HUD over a new colony of the shipped data and its captain portraits, with a roster of
// five captains owned and two held only as shards.
class CaptainRosterScenarioTest : public ::testing::TestWithParam<bool>, public Testing::OfflineHud {
 public:
  CaptainRosterScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}

  // As the app starts: the game data read with its pictures (the tests' shared database has none).
  bool StartWithPictures(bool english) {
    database = Testing::ShippedDatabaseWithPictures();
    // A database that did not load has already failed the test with its reason; the null only
    // keeps the HUD from starting on it.
    return database && StartHud(runtime, english, false, database);
  }

  // The shards are cleared as well as the captains, so the new colony's own roster cannot add
  // cards. The two shard captains are left out of Owned, which is what makes them captains held
  // only as shards.
  void HoldCaptains() {
    Core::CaptainRosterSaveData& roster = *session->Captains();
    roster.Owned.clear();
    roster.Shards.clear();
    for (const char* id : {"CAP_B01", "CAP_B02", "CAP_P01", "CAP_P02", "CAP_O01"}) {
      Core::CaptainSaveData owned;
      owned.CaptainId = id;
      owned.Level = 12;
      roster.Owned.push_back(owned);
    }
    for (const char* id : {"CAP_P05", "CAP_O02"}) {
      Core::CaptainShardSaveData shard;
      shard.CaptainId = id;
      shard.Count = 18;
      roster.Shards.push_back(shard);
    }
  }
  // Null when the card, its portrait or the image on it is missing, so a test can name the captain
  // that failed instead of crashing on the way down.
  Engine::UI::Image* PortraitOf(const std::string& id) {
    Engine::GameObject* card = ui.FindByName("Captain_" + id);
    Engine::GameObject* portrait = card ? card->Find("PortraitArea/Portrait") : nullptr;
    return portrait ? portrait->GetComponent<Engine::UI::Image>() : nullptr;
  }
  // The red and green of a portrait's first painted pixel row, from the texture it shows.
  bool Grey(const Engine::UI::Image& image) {
    // Compares the three colours of each pixel, four bytes at a time, and stops at the first that
    // differ: (90, 90, 90) is grey, (90, 91, 90) is not. Alpha is not compared. The image must
    // have a sprite; a texture that is not found counts as not grey.
    const Engine::UI::PixelTexture* pixels = Engine::UI::PixelTextures::Find(image.GetSprite()->texture);
    if (!pixels) return false;
    for (size_t i = 0; i + 3 < pixels->rgba.size(); i += 4)
      if (pixels->rgba[i] != pixels->rgba[i + 1] || pixels->rgba[i + 1] != pixels->rgba[i + 2]) return false;
    return true;
  }

  std::shared_ptr<const Core::GameDatabase> database;
  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

TEST_P(CaptainRosterScenarioTest, TheCaptainsSheetShowsPortraitsGreysAndGlassesShardCaptainsAndOpensOneOnATap) {
  const bool english = GetParam();
  const std::string language = english ? "en" : "tr";
  ASSERT_TRUE(StartWithPictures(english));
  const Core::CaptainPresentationCatalog* catalogue = session->Database()->CaptainPresentation();
  ASSERT_NE(catalogue, nullptr);
  // Checked before anything is drawn, so that missing art is reported as such and not as a wrong
  // card.
  ASSERT_NE(catalogue->Get("CAP_B01")->portrait, nullptr) << "the shipped portraits did not load";
  HoldCaptains();
  // Calls the chrome's action directly, so the test does not depend on where the button lies.
  hud->Chrome().GetActions().OpenCaptains();
  runtime.StepFrames(2, 0.3);
  for (const char* id : {"CAP_B01", "CAP_O01"}) {
    Engine::UI::Image* portrait = PortraitOf(id);
    ASSERT_NE(portrait, nullptr) << id;
    // Both sides are compared as the same sprite, not as similar pictures: an owned captain's
    // portrait is shown as the catalogue holds it.
    EXPECT_EQ(portrait->GetSprite(), catalogue->Get(id)->portrait) << id;
    EXPECT_EQ(portrait->GetGameObject().FindChild("ShardGlass"), nullptr) << id;
  }
  for (const char* id : {"CAP_P05", "CAP_O02"}) {
    Engine::UI::Image* portrait = PortraitOf(id);
    ASSERT_NE(portrait, nullptr) << id;
    // Together with the grey check this rules out a portrait that was grey to begin with: the card
    // must show a different sprite from the catalogue's.
    EXPECT_NE(portrait->GetSprite(), catalogue->Get(id)->portrait) << id;
    EXPECT_TRUE(Grey(*portrait)) << id;
    Engine::GameObject* glass = portrait->GetGameObject().FindChild("ShardGlass");
    ASSERT_NE(glass, nullptr) << id;
    // A glass without vertices would exist and yet draw nothing.
    EXPECT_FALSE(glass->GetComponent<CaptainShardGlass>()->Mesh().vertices.empty()) << id;
  }
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("captains_roster_" + language + ".png").string()).ok);

  // A captain held only as shards opens its page, its portrait greyed there too.
  ASSERT_TRUE(ui.Click(*ui.FindByName("Captain_CAP_O02")));
  runtime.StepFrames(2, 0.3);
  Engine::GameObject* full = ui.FindByName("FullPortrait");
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(Grey(*full->GetComponent<Engine::UI::Image>()));
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("captains_page_" + language + ".png").string()).ok);
  End(runtime);
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptainRosterScenarioTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "Turkish"; });

}  // namespace
}  // namespace QuarnHalvane::UI
