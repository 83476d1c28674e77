#include "session/game_scenes.h"

#include <gtest/gtest.h>

#include "core/game_database.h"
#include "engine/core/handle.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "session/session_vocabulary.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/temp_dir.h"

namespace QuarnHalvane::Session {
namespace {

// Stands in for the launch screen, which lives in the interface layer: it loads the colony.
class LoadColony final : public Engine::Behaviour {
 protected:
  void Start() override { Engine::Runtime::Current().Scenes().LoadSceneAsync(GameScenes::ColonyScene); }
};

void BuildLaunch(Engine::Scene&) { Engine::GameObject::Create("Launch")->AddComponent<LoadColony>(); }

class GameScenesTest : public ::testing::Test {
 protected:
  GameScenesTest() {
    Engine::Log::SetEchoToStderr(false);
    GameScenes::ForgetDatabase();
    GameScenes::Register(frames.GetRuntime().Scenes(), &BuildLaunch);
  }
  ~GameScenesTest() override {
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    GameScenes::ForgetDatabase();
  }

  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Engine::LogCapture log;
};

TEST_F(GameScenesTest, TheFirstSceneHandsOverToAReadyColonySession) {
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  ASSERT_TRUE(frames.GetRuntime().Scenes().LoadSceneAsync(GameScenes::LaunchScene).ok);
  frames.StepFrames(4);
  EXPECT_EQ(frames.GetRuntime().Scenes().ActiveScene().Name(), GameScenes::ColonyScene);
  auto* session = Engine::FindFirstObjectByType<GameSession>();
  ASSERT_NE(session, nullptr);
  EXPECT_TRUE(session->IsReady());
  ASSERT_NE(session->Database(), nullptr);
  EXPECT_NE(session->Database()->CommandCenter(), nullptr);
  EXPECT_TRUE(log.Entries(Engine::LogLevel::Error).empty());

  // A reload frees the session and builds a new one from the same process-wide data. The
  // handle, not the address, tells the two apart: the new one may be built where the old was.
  const auto* data = session->Database();
  const Engine::Handle<GameSession> first(session);
  ASSERT_TRUE(frames.GetRuntime().Scenes().ReloadActiveScene().ok);
  frames.StepFrames(2);
  auto* next = Engine::FindFirstObjectByType<GameSession>();
  ASSERT_NE(next, nullptr);
  // The new session may well live at the freed one's address; the handle knows the difference.
  EXPECT_TRUE(first.IsDestroyed());
  EXPECT_TRUE(next->IsReady());
  EXPECT_EQ(next->Database(), data);
}

TEST_F(GameScenesTest, MissingGameDataLeavesTheSceneWithoutASession) {
  Testing::TempDir empty;
  Engine::Assets::SetRoot(empty.Path());
  ASSERT_TRUE(frames.GetRuntime().Scenes().LoadSceneAsync(GameScenes::ColonyScene).ok);
  frames.StepFrames(2);
  EXPECT_EQ(Engine::FindFirstObjectByType<GameSession>(true), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[GameScenes] Could not load the game data"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                      "[GameBootstrap] No GameDatabase assigned, so the game cannot start. Assign one on the bootstrap "
                      "object in the scene."),
            1);
}

}  // namespace
}  // namespace QuarnHalvane::Session
