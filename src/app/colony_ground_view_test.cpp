// The colony scene as the app composes it, headless: the ground view after the session.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_scenes.h"
#include "app/colony_scene_touch_test_support.h"
#include "app/desktop_app.h"
#include "colony_scene/colony_illustrated_building_187.h"
#include "colony_scene/colony_presentation_bridge.h"
#include "colony_scene/ground_pilot_building.h"
#include "colony_scene/ground_pilot_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_input.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/png_reader.h"
#include "engine/settings/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "session/game_scenes.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/sheet_page.h"
#include "testing/temp_dir.h"
#include "testing/ui_driver.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_sheet_host.h"

namespace QuarnHalvane::App {
namespace {

using ColonyScene::ColonyIllustratedBuilding187;
using ColonyScene::GroundPilotController;
using Engine::Vector2;

class ColonyGroundViewScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { ColonySceneTouch::PrepareProcess(); }
  // Loads the colony scene as the launch screen does and waits for the session.
  void LoadColony() {
    Engine::SceneManager& scenes = frames.GetRuntime().Scenes();
    RegisterScenes(scenes);
    ASSERT_TRUE(scenes.LoadSceneAsync(QuarnHalvane::Session::GameScenes::ColonyScene).ok);
    for (int i = 0; i < 40; ++i) {
      Frame();
      auto* session = Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>();
      if (session && session->IsReady()) break;
    }
    auto* session = Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>();
    ASSERT_TRUE(session && session->IsReady());
    Frames(2);  // the pictures look at the colony four times a second
    controller = Engine::FindFirstObjectByType<GroundPilotController>();
    ASSERT_NE(controller, nullptr);
    // The guide's card of a new colony stands over the Command Centre; the player puts it away.
    if (putGuideAway) touch.PutGuideAway(*controller);
    controller->BuildingSelected.Subscribe([this](std::optional<std::string> id) { selections.push_back(id); });
  }
  void Frame() { touch.Frame(); }
  void Frames(int count) { touch.Frames(count); }
  void Send(Engine::UI::InputEvent::Kind kind, Vector2 at) { touch.Send(kind, at); }
  void Drag(Vector2 from, Vector2 to) { touch.Drag(from, to); }
  ColonyIllustratedBuilding187* Picture(const std::string& id) { return touch.Picture(id); }
  Vector2 OnPicture(const ColonyIllustratedBuilding187& picture) {
    return ColonySceneTouch::OnPicture(*controller, picture);
  }
  void SavePicture(const std::string& name) { EXPECT_GT(ColonySceneTouch::SavePicture(name), 20) << name; }

  Testing::ScopedDataFolder data;
  Testing::FrameDriver frames;
  ColonySceneTouch touch{frames};
  GroundPilotController* controller = nullptr;
  std::vector<std::optional<std::string>> selections;
  bool putGuideAway = true;
};

TEST_F(ColonyGroundViewScenarioTest, ANewColonyShowsItsCommandCentreWhichATapSelects) {
  LoadColony();
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->Gameplay());
  ColonyIllustratedBuilding187* commandCentre = Picture("CommandCenter");
  ASSERT_NE(commandCentre, nullptr);
  EXPECT_TRUE(commandCentre->IsIllustrationVisible());
  // Not built yet: its plot shows, not its picture. Service sites always stand.
  ASSERT_NE(Picture("OreProcessing"), nullptr);
  EXPECT_FALSE(Picture("OreProcessing")->IsIllustrationVisible());
  EXPECT_TRUE(Picture("Warehouse")->IsIllustrationVisible());

  const Vector2 at = OnPicture(*commandCentre);
  Drag(at, at);
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_EQ(selections[0], std::optional<std::string>("CommandCenter"));
  // The tap opened the building's sheet, which owns the input until it is closed.
  auto* hud = Engine::FindFirstObjectByType<UI::ColonyHud>();
  ASSERT_NE(hud, nullptr);
  Frame();
  EXPECT_TRUE(hud->HasOverlay());
  hud->Sheets().CloseSheet();

  // A drag pans, and only as far as the limits.
  const Engine::Vector3 focus = controller->Focus();
  Drag({100, 300}, {300, 600});
  EXPECT_NE(controller->Focus().x, focus.x);
  // Between the HUD's top and bottom bars, which keep their own touches.
  for (int i = 0; i < 10; ++i) Drag({30, 200}, {360, 680});
  EXPECT_FLOAT_EQ(controller->Focus().x, controller->PanXLimits().x);
  EXPECT_FLOAT_EQ(controller->Focus().z, controller->PanZLimits().x);
  EXPECT_EQ(selections.size(), 1u);
}

TEST_F(ColonyGroundViewScenarioTest, AnOpenHudSheetBlocksTapsAndDrags) {
  LoadColony();
  ASSERT_NE(controller, nullptr);
  // The real HUD of the scene, bound to the view by the app.
  auto* hud = Engine::FindFirstObjectByType<UI::ColonyHud>();
  ASSERT_NE(hud, nullptr);
  hud->Sheets().OpenSheet("Bina");
  ASSERT_TRUE(hud->HasOverlay());
  const Engine::Vector3 focus = controller->Focus();
  const Vector2 at = OnPicture(*Picture("CommandCenter"));
  Drag(at, at);
  Drag({100, 300}, {300, 600});
  EXPECT_TRUE(selections.empty());
  EXPECT_FLOAT_EQ(controller->Focus().x, focus.x);
  EXPECT_FLOAT_EQ(controller->Focus().z, focus.z);
  hud->Sheets().CloseSheet();
  ASSERT_FALSE(hud->HasOverlay());
  Frame();  // the finger that closed the sheet is lifted
  Drag(at, at);
  EXPECT_EQ(selections.size(), 1u);
}

TEST_F(ColonyGroundViewScenarioTest, ATappedBuildingOpensItsSheetAFrameLaterThroughTheHud) {
  LoadColony();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->GetGameObject().GetComponent<ColonyScene::ColonyPresentationBridge>(), nullptr);
  auto* hud = Engine::FindFirstObjectByType<UI::ColonyHud>();
  ASSERT_NE(hud, nullptr);
  const Vector2 at = OnPicture(*Picture("CommandCenter"));
  Send(Engine::UI::InputEvent::Kind::PointerDown, at);
  Frame();
  Send(Engine::UI::InputEvent::Kind::PointerUp, at);
  Frame();
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_FALSE(hud->HasOverlay());
  Frame();
  EXPECT_TRUE(hud->HasOverlay());
  hud->Sheets().CloseSheet();

  // A scene building of a kind the game does not know opens the empty construction sheet.
  controller->BuildingSelected.Raise(std::string("NoSuchKind"));
  Frame();
  Testing::UiDriver ui{frames};
  EXPECT_NE(ui.FindByText("Bu bina henüz tanımlanmadı."), nullptr);
}

// The caption speaks the HUD's language and names a building as its plate and its sheet do.
TEST_F(ColonyGroundViewScenarioTest, TheCaptionHintsUntilATapNamesTheBuildingInBothLanguages) {
  for (int english : {0, 1}) {
    SCOPED_TRACE(english ? "en" : "tr");
    const auto L = [english](const char* tr, const char* en) { return std::string(english ? en : tr); };
    const std::string hint = L(GroundPilotController::HintCaption, GroundPilotController::HintCaptionEn);
    Engine::Settings::Shared().SetInt("quarn.ui.english", english);
    LoadColony();
    ASSERT_NE(controller, nullptr);
    Testing::UiDriver ui{frames};
    Engine::GameObject* shown = ui.FindByText(hint);
    ASSERT_NE(shown, nullptr) << "the hint shows before any tap";
    auto* caption = shown->GetComponent<Engine::UI::Text>();
    EXPECT_FALSE(caption->RaycastTarget()) << "taps on the caption reach the ground";

    // A service site: its name shows and its own sheet opens.
    auto* hud = Engine::FindFirstObjectByType<UI::ColonyHud>();
    ASSERT_NE(hud, nullptr);
    const Vector2 site = OnPicture(*Picture("Warehouse"));
    Drag(site, site);
    ASSERT_FALSE(selections.empty());
    EXPECT_EQ(selections.back(), std::optional<std::string>("Warehouse"));
    EXPECT_EQ(caption->GetText(), L("Ambar", "Warehouse"));
    Frames(2);
    EXPECT_TRUE(hud->HasOverlay());
    EXPECT_EQ(Testing::SheetPage(hud->Sheets()).Title(), L("Ambar", "Warehouse"));
    hud->Sheets().CloseSheet();
    Frame();

    const Vector2 at = OnPicture(*Picture("CommandCenter"));
    Drag(at, at);
    EXPECT_EQ(caption->GetText(), L("Komuta Merkezi", "Command Centre"));
    Frame();
    hud->Sheets().CloseSheet();
    Frame();
    // A tap on bare ground clears the selection and brings the hint back.
    for (Vector2 ground : {Vector2{195, 600}, Vector2{90, 520}, Vector2{300, 250}, Vector2{195, 250}}) {
      Drag(ground, ground);
      if (!selections.back()) break;
      Frame();
      hud->Sheets().CloseSheet();
      Frame();
    }
    ASSERT_FALSE(selections.back().has_value()) << "no bare ground among the points tried";
    EXPECT_EQ(caption->GetText(), hint);
    selections.clear();
  }
}

TEST_F(ColonyGroundViewScenarioTest, PicturesOfTheColonyInBothLanguages) {
  putGuideAway = false;  // the colony as a new player first sees it
  for (auto [english, name] : {std::pair{0, "colony_ground_tr.png"}, {1, "colony_ground_en.png"}}) {
    Engine::Settings::Shared().SetInt("quarn.ui.english", english);
    LoadColony();
    ASSERT_NE(controller, nullptr);
    SavePicture(name);
    // Each language groups the balances' thousands its own way.
    auto* hud = Engine::FindFirstObjectByType<UI::ColonyHud>();
    ASSERT_NE(hud, nullptr);
    ASSERT_FALSE(hud->Chrome().Amounts().empty());
    EXPECT_EQ(hud->Chrome().Amounts()[0]->GetText(), english ? "2,000" : "2.000") << name;
    selections.clear();
  }
}

TEST(ColonyGroundViewScreenshotTest, TheHeadlessScreenshotAfterTheLaunchShowsTheColony) {
  Engine::Log::SetEchoToStderr(false);
  Testing::ScopedDataFolder data;
  Testing::TempDir dir;
  QuarnHalvane::Session::GameScenes::ForgetDatabase();
  AppOptions options;
  options.headless = true;
  options.frames = 300;  // five seconds: the launch screen is gone well before
  options.screenshot = (dir.Path() / "colony.png").string();
  ASSERT_EQ(DesktopApp(options).Run(), 0);
  const Engine::PngReadResult shot = Engine::ReadPng(options.screenshot);
  ASSERT_TRUE(shot.ok) << shot.error;
  // Between the HUD's bars the ground covers the frame: few pixels there are left at the
  // background colour or dark.
  int dark = 0;
  int gold = 0;
  const int top = shot.image.height / 5;
  // Down to the guide's card, which a new colony shows 284 units above the bottom.
  const int bottom = shot.image.height - 284;
  const int pixels = shot.image.width * (bottom - top);
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < shot.image.width; ++x) {
      const uint8_t* p = shot.image.rgba.data() + (static_cast<size_t>(y) * shot.image.width + x) * 4;
      if (p[0] + p[1] + p[2] < 3 * 50) ++dark;
      if (p[0] > 200 && p[1] > 140 && p[1] < 220 && p[2] < 110) ++gold;  // the Command Centre's dome
    }
  // The guide's opening close-up of the reactor's plot leaves its dark ruin a fifth of the band.
  EXPECT_LT(dark, pixels / 4);
  EXPECT_GT(gold, 200);
}

}  // namespace
}  // namespace QuarnHalvane::App
