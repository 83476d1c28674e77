#include "session/game_scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

// The committee's rules are game data too: missing, they are named as a missing captain is.
TEST_F(GameScenesTest, AMissingCommitteeRulesFileIsNamedAsEveryOtherSkippedFile) {
  Testing::TempDir copy;
  std::filesystem::copy(Engine::Assets::BuildRoot(), copy.Path() / "data", std::filesystem::copy_options::recursive);
  std::filesystem::remove(copy.Path() / "data" / "LumoraUI" / "CommitteeRules.json");
  std::filesystem::remove(copy.Path() / "data" / "captains" / "CAP_B01.json");
  Engine::Assets::SetRoot(copy.Path() / "data");
  ASSERT_NE(GameScenes::Database(), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                      "[GameDatabaseLoader] captains/CAP_B01.json: the file is missing; it is skipped."),
            1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                      "[CommitteeRules] LumoraUI/CommitteeRules.json: the file is missing; it is skipped."),
            1);
}

// What a test can tell of the data the scenes were given.
std::vector<std::string> Summary(const GameDatabase* database) {
  if (!database) return {"no data"};
  std::vector<std::string> summary;
  for (const ResourceDefinition* resource : database->Resources()) summary.push_back("resource " + resource->id);
  for (const BuildingDefinition* building : database->Buildings()) summary.push_back("building " + building->id);
  for (const ResourceAmount& amount : database->StartingResources())
    summary.push_back("start " + (amount.resource ? amount.resource->id : "unset") + " " +
                      std::to_string(amount.amount));
  if (database->CommandCenter()) summary.push_back("command centre " + database->CommandCenter()->id);
  return summary;
}

// Every line logged, with whether the main thread wrote it.
class LoggedLines {
 public:
  LoggedLines() : mainThread(std::this_thread::get_id()) {
    sink = Engine::Log::AddSink([this](const Engine::LogEntry& entry) {
      std::lock_guard hold(mutex);
      lines.push_back(std::string(Engine::LogLevelName(entry.level)) + ": " + entry.message);
      if (std::this_thread::get_id() != mainThread) offMainThread.push_back(entry.message);
    });
  }
  ~LoggedLines() { Engine::Log::RemoveSink(sink); }
  std::vector<std::string> Lines() const {
    std::lock_guard hold(mutex);
    return lines;
  }
  std::vector<std::string> OffMainThread() const {
    std::lock_guard hold(mutex);
    return offMainThread;
  }

 private:
  std::thread::id mainThread;
  mutable std::mutex mutex;
  std::vector<std::string> lines;
  std::vector<std::string> offMainThread;
  int sink;
};

class GameScenesBackgroundLoadTest : public ::testing::Test {
 protected:
  GameScenesBackgroundLoadTest() {
    Engine::Log::SetEchoToStderr(false);
    GameScenes::ForgetDatabase();
    // A data set that loads, with a starting resource it cannot resolve, which the loader logs.
    Write(small.Path() / "game_database.json", R"({
      "resources": [{"id": "Metal", "displayName": "Metal", "sortOrder": 1, "baseCapacity": 5000}],
      "startingResources": [{"resource": "Metal", "amount": 300}, {"resource": "Gold", "amount": 7}],
      "commandCenter": "Core",
      "buildings": ["Core"],
      "units": []
    })");
    Write(small.Path() / "buildings" / "Core.json", R"({"id": "Core", "levels": [{}]})");
  }
  ~GameScenesBackgroundLoadTest() override {
    GameScenes::ForgetDatabase();
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  }

  static void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  Testing::TempDir small;
  Testing::TempDir empty;
};

enum class Start { None, Finished, Racing };

// The data, and the lines logged for it, are those of a load on the main thread whether the
// background load finished first, is still running when the data is asked for, or never ran;
// and whether the data loads or not.
TEST_F(GameScenesBackgroundLoadTest, GivesTheDataAndLinesOfALoadOnTheMainThread) {
  for (const bool loads : {true, false}) {
    const std::filesystem::path root = loads ? small.Path() : empty.Path();
    Engine::Assets::SetRoot(root);
    std::vector<std::string> expectedSummary;
    std::vector<std::string> expectedLines;
    for (const Start start : {Start::None, Start::Finished, Start::Racing}) {
      SCOPED_TRACE(std::string(loads ? "loads" : "fails") + ", start " + std::to_string(static_cast<int>(start)));
      GameScenes::ForgetDatabase();
      LoggedLines log;
      if (start != Start::None) GameScenes::LoadInBackground();
      if (start == Start::Finished) GameScenes::AwaitBackgroundLoad();
      EXPECT_TRUE(log.Lines().empty());
      const std::vector<std::string> summary = Summary(GameScenes::Database().get());
      // Asked again, the data stays and nothing is logged twice.
      EXPECT_EQ(Summary(GameScenes::Database().get()), summary);
      EXPECT_TRUE(log.OffMainThread().empty());
      if (start == Start::None) {
        expectedSummary = summary;
        expectedLines = log.Lines();
        ASSERT_FALSE(expectedLines.empty());
        continue;
      }
      EXPECT_EQ(summary, expectedSummary);
      EXPECT_EQ(log.Lines(), expectedLines);
    }
    if (loads) {
      EXPECT_NE(std::find(expectedSummary.begin(), expectedSummary.end(), "command centre Core"),
                expectedSummary.end());
    } else {
      EXPECT_EQ(expectedSummary, std::vector<std::string>{"no data"});
    }
  }
}

// A load of another assets folder than the one the data is asked from is not used; a load that
// is dropped logs nothing.
TEST_F(GameScenesBackgroundLoadTest, ReadsAgainWhenTheAssetsFolderChangedOrTheLoadWasDropped) {
  Engine::Assets::SetRoot(empty.Path());
  GameScenes::LoadInBackground();
  Engine::Assets::SetRoot(small.Path());
  EXPECT_NE(GameScenes::Database(), nullptr);

  GameScenes::ForgetDatabase();
  GameScenes::LoadInBackground();
  Engine::Assets::SetRoot(empty.Path());
  {
    LoggedLines log;
    EXPECT_EQ(GameScenes::Database(), nullptr);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(empty.Path().string()), std::string::npos) << lines.back();
    for (const std::string& line : lines) EXPECT_EQ(line.find("Gold"), std::string::npos) << line;
  }

  // Forgetting a failure keeps a load still to be taken: the data as it was read stays.
  Engine::Assets::SetRoot(small.Path());
  GameScenes::ForgetFailedLoad();
  GameScenes::LoadInBackground();
  GameScenes::AwaitBackgroundLoad();
  const std::filesystem::path file = small.Path() / "game_database.json";
  const std::string text = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  Write(file, "{");
  GameScenes::ForgetFailedLoad();
  EXPECT_NE(GameScenes::Database(), nullptr);

  // Forgetting everything drops it: the next load reads the files as they are now.
  Write(file, text);
  GameScenes::ForgetDatabase();
  GameScenes::LoadInBackground();
  GameScenes::ForgetDatabase();
  Write(file, "{");
  LoggedLines log;
  EXPECT_EQ(GameScenes::Database(), nullptr);
  EXPECT_FALSE(log.Lines().empty());
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("Gold"), std::string::npos) << line;
}

}  // namespace
}  // namespace QuarnHalvane::Session
