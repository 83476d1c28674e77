#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "core/save/game_save_data.h"
#include "core/time_provider.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_guide.h"
#include "economy/buildings/prologue_support.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/io/assets.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "session/session_vocabulary.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

constexpr int64_t Day = 86'400;
constexpr int64_t AutoSaveEvery = 60;

// The quest journal's work cursors are keyed by job keys holding the buildings' random ids, so
// their order differs from run to run until they are named by place: sorted again after that.
std::string SortedWorkCursors(const std::string& text) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  if (!parsed.ok) return text;
  Engine::Json::Object* quests = parsed.Value.AsObject().Find("Quests") != nullptr
                                     ? parsed.Value.AsObject().Find("Quests")->TryGetObject()
                                     : nullptr;
  Engine::Json::Value* journal = quests != nullptr ? quests->Find("Journal") : nullptr;
  Engine::Json::Object* journalObject = journal != nullptr ? journal->TryGetObject() : nullptr;
  Engine::Json::Value* cursors = journalObject != nullptr ? journalObject->Find("WorkCursors") : nullptr;
  if (cursors == nullptr || !cursors->IsObject()) return text;
  std::map<std::string, Engine::Json::Value> sorted;
  for (const auto& member : cursors->AsObject()) sorted.emplace(member.Name, member.Value);
  Engine::Json::Object rebuilt;
  for (auto& [name, value] : sorted) rebuilt.Set(name, std::move(value));
  *cursors = Engine::Json::Value(std::move(rebuilt));
  return Engine::Json::WriteIndented(parsed.Value);
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A new player's first day on the real services: the opening route followed by its own rules
// (the guide starts the current step whenever nothing of it runs), one-second ticks and a save
// every minute. The same day with a quit and a restart in the middle must end in the same
// colony.
class OpeningDayScenarioTest : public ::testing::Test {
 protected:
  OpeningDayScenarioTest() : previousRoot(Engine::Assets::Root()) {
    Engine::Log::SetEchoToStderr(false);
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    database = Testing::ShippedDatabase();
  }
  ~OpeningDayScenarioTest() override { Engine::Assets::SetRoot(previousRoot); }

  // The saved new colony both days start from, so that they start at the same instant.
  std::string NewColonySave() {
    Testing::ScopedDataFolder folder;
    Testing::FrameDriver frames;
    auto* session = GameSession::Create(database, true, "debug");
    session->SaveNow();
    return ReadText(folder.Path() / GameSession::SavesFolder / "debug.json");
  }

  struct DayResult {
    std::string finalState;
    int32_t commandCentreLevel = 0;
    bool prologueActive = true;
    bool buildRunningAtRestart = false;
    int64_t savesWritten = 0;
  };

  DayResult RunDay(const std::string& start, int64_t restartAt) {
    Testing::ScopedDataFolder folder;
    std::filesystem::create_directories(folder.Path() / GameSession::SavesFolder);
    std::ofstream(folder.Path() / GameSession::SavesFolder / "debug.json", std::ios::binary) << start;
    Testing::FrameDriver frames;
    DayResult result;

    GameSession* session = nullptr;
    std::unique_ptr<Economy::PrologueGuide> guide;
    auto open = [&] {
      session = GameSession::Create(database, true, "debug");
      frames.Step(0.001);  // the first frame: the session settles its absence
      Economy::PrologueGuide::SessionHooks hooks;
      hooks.SavingBlocked = [&] { return session->IsSaveBlocked(); };
      hooks.RunTick = [&] { session->SimulationTick(); };
      hooks.Save = [&] {
        session->SaveNow();
        ++result.savesWritten;
      };
      guide = std::make_unique<Economy::PrologueGuide>(database.get(), session->Buildings(), session->Prologue(),
                                                       session->Clock(), hooks);
    };
    open();

    for (int64_t second = 1; second <= Day; ++second) {
      dynamic_cast<FakeTimeProvider*>(session->TimeProvider())->Advance(1);
      session->SimulationTick();
      const int32_t current = guide->CurrentIndex();
      if (current >= 0) {
        const auto& step = Economy::PrologueGuide::Steps()[current];
        if (guide->Remaining(step) == 0) guide->TryStart(step.Key());
      }
      if (second % AutoSaveEvery == 0) {
        session->SaveNow();
        ++result.savesWritten;
      }
      if (second == restartAt) {
        const int32_t running = guide->CurrentIndex();
        result.buildRunningAtRestart = running >= 0 && guide->Remaining(Economy::PrologueGuide::Steps()[running]) > 0;
        // Quit: the quit hook saves, the scene goes, and the next launch starts at the same instant.
        frames.GetRuntime().BroadcastApplicationQuit();
        guide.reset();
        Engine::Object::Destroy(&session->GetGameObject());
        frames.Step(0.001);
        open();
      }
    }

    result.commandCentreLevel = session->Buildings()->CommandCenterLevel();
    result.prologueActive = session->Prologue()->IsActive();
    Engine::Json::Value state = Engine::Json::ToJson(session->BuildSaveData(), Engine::Json::Profile::Save);
    // When the file was last written is the one thing a restart changes by design.
    state.AsObject().Remove("LastSaveTimestamp");
    std::string text = Engine::Json::WriteIndented(state);
    // Buildings get random unique ids; each run names them by their place in the list instead.
    int32_t place = 0;
    for (const auto& building : session->Buildings()->ToSnapshot()) {
      const std::string& id = building.UniqueId;
      const std::string name = "building-" + std::to_string(place++);
      for (size_t at = text.find(id); !id.empty() && at != std::string::npos; at = text.find(id, at + name.size()))
        text.replace(at, id.size(), name);
    }
    result.finalState = SortedWorkCursors(text);
    return result;
  }

  std::filesystem::path previousRoot;
  std::shared_ptr<const GameDatabase> database;
};

TEST_F(OpeningDayScenarioTest, ADayWithAQuitAndRestartEndsInTheSameColonyAsADayWithout) {
  const std::string start = NewColonySave();
  const DayResult straight = RunDay(start, -1);
  const DayResult restarted = RunDay(start, 305);

  EXPECT_GE(straight.commandCentreLevel, Economy::PrologueSupport::EndsAtCommandCenterLevel);
  EXPECT_FALSE(straight.prologueActive);
  EXPECT_GE(straight.savesWritten, Day / AutoSaveEvery);
  EXPECT_TRUE(restarted.buildRunningAtRestart);
  EXPECT_EQ(restarted.finalState, straight.finalState);
}

}  // namespace
}  // namespace QuarnHalvane::Session
