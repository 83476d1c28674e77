/*
 * Loads the app's registered scenes in a test runtime and checks the result after stepping frames
 * by hand. The tests follow the session and HUD from scene load to a visible top bar, and the
 * process-wide HUD state across a load and a reset. A scene test registers the scenes first, then
 * loads one, then steps frames so that the load and the components' first updates can happen.
 */
#include "app/app_scenes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "session/game_bootstrap.h"
#include "session/game_scenes.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/process_state.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/screens/launch/launch_loading_screen.h"

namespace QuarnHalvane::App {
namespace {

// The app's HUD state outlives scene reloads, so tests put it back as a fresh process has it.
const Testing::ProcessStateReset hudStateReset(5, [] { HudState() = UI::HudProcessState{}; });

class ColonySceneTest : public ::testing::Test {
 protected:
  // Runs after the members below are constructed, so the runtime already exists, but before a test
  // body loads a scene.
  ColonySceneTest() {
    Engine::Log::SetEchoToStderr(false);
    Engine::UI::Canvas::SetScreenSize({390, 844});
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  }

  Engine::SceneManager& Scenes() { return frames.GetRuntime().Scenes(); }
  // The position of the root object carrying T in the active scene; -1 without one.
  template <class T>
  int RootIndexOf() {
    Engine::Scene& scene = Scenes().ActiveScene();
    // Empty root slots are skipped, and the first match wins.
    for (size_t i = 0; i < scene.RootCount(); ++i)
      if (Engine::GameObject* root = scene.Root(i); root && root->GetComponent<T>()) return static_cast<int>(i);
    return -1;
  }

  // Declared before the frame driver, so the folder is destroyed after the runtime that may still
  // use it.
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Engine::LogCapture log;
};

TEST_F(ColonySceneTest, TheColonyBuildsTheSessionBeforeTheHudWhichFindsItReady) {
  RegisterScenes(Scenes());
  ASSERT_TRUE(Scenes().LoadSceneAsync(QuarnHalvane::Session::GameScenes::ColonyScene).ok);
  frames.StepFrames(2, 0.05);
  const int bootstrap = RootIndexOf<QuarnHalvane::Session::GameBootstrap>();
  const int hud = RootIndexOf<UI::ColonyHud>();
  ASSERT_GE(bootstrap, 0);
  ASSERT_GE(hud, 0);
  // Root order stands for build order here: a lower index means the bootstrap was added first.
  EXPECT_LT(bootstrap, hud);
  auto* built = Engine::FindFirstObjectByType<UI::ColonyHud>();
  ASSERT_NE(built, nullptr);
  EXPECT_TRUE(built->Built());
  EXPECT_TRUE(built->Enabled());
  EXPECT_EQ(built->Session(), Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>());
}

TEST_F(ColonySceneTest, AfterTheLaunchFadeThePlayerSeesTheTopBar) {
  RegisterScenes(Scenes());
  ASSERT_TRUE(Scenes().LoadSceneAsync(0).ok);
  frames.Step(0.05);
  // The handle reads null once the screen is destroyed, where a raw pointer would dangle; the loop
  // below relies on that.
  Engine::Handle<UI::LaunchLoadingScreen> launch(UI::LaunchLoadingScreen::Current());
  ASSERT_NE(launch.Get(), nullptr);
  // At most 80 steps of 0.05, four seconds of frame time, ending early when the screen goes.
  for (int i = 0; i < 80 && launch.Get(); ++i) frames.Step(0.05);
  ASSERT_EQ(launch.Get(), nullptr);
  Testing::UiDriver ui{frames};
  EXPECT_NE(ui.FindByName("ColonyTop"), nullptr);
  EXPECT_NE(ui.FindByText("Komutan"), nullptr);
  EXPECT_TRUE(log.Entries(Engine::LogLevel::Error).empty());
}

TEST_F(ColonySceneTest, AReloadedColonyHandsTheReopenFlagsToTheNewHud) {
  RegisterScenes(Scenes());
  // Set before the load, so that the HUD built by it finds the flag and uses it up.
  HudState().SetCommitteeReturn("dssa-claim");
  ASSERT_TRUE(Scenes().LoadSceneAsync(QuarnHalvane::Session::GameScenes::ColonyScene).ok);
  frames.StepFrames(2, 0.05);
  EXPECT_FALSE(HudState().reopenDssaClaim);
}

TEST_F(ColonySceneTest, TheResetPutsTheHudStateBack) {
  HudState().reopenPvpWorld = true;
  HudState().SetCommitteeReturn("chest");
  // Runs the reset registered at the top, which assigns a new state, so the values expected below
  // are the defaults.
  Testing::ResetProcessState();
  EXPECT_FALSE(HudState().reopenPvpWorld);
  EXPECT_FALSE(HudState().reopenCommitteeChest);
  EXPECT_EQ(HudState().hallChest, UI::CaptainChestKind::Diamond);
}

}  // namespace
}  // namespace QuarnHalvane::App
