// The quest upkeep of a late-game colony with a year-old journal, as every simulation tick and
// every save runs it (goal: one Refresh under 60 µs). BM_SessionSimulationTick in
// session_bench.cpp holds the whole tick, this upkeep included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "core/save/game_save_data.h"
#include "core/time_provider.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "late_game_colony.h"
#include "late_game_quests.h"
#include "quests/quest_runtime.h"
#include "quests/quest_service.h"
#include "session/file_save_storage.h"
#include "session/game_session.h"

namespace {

using namespace QuarnHalvane::Core;
using namespace QuarnHalvane::Session;

// Writes a late-game save to a temporary data folder, opens a session on it through the ordinary
// storage, then times a one-step clock advance plus Refresh.
void BM_QuestRuntimeRefresh(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  // The process id keeps benchmark processes running at once out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quarn-quest-runtime-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Must come before the save is written and the session created, so that both use the temporary
  // folder.
  Engine::DataFolder::Set(folder);
  Engine::Runtime runtime{nullptr, 1};
  std::shared_ptr<const GameDatabase> database = GameDatabaseLoader::Load(Engine::Assets::Root().string()).Database;
  if (!database) return state.SkipWithError("the game data did not load");
  GameSaveData save = QuarnBench::LateGameColony(*database, false);
  // Replaces the colony's own quest section before the save is turned into text, so the session
  // starts from the year-old journal.
  save.Quests = QuarnBench::YearOldJournal()->Capture();
  FileSaveStorage(GameSession::SavesFolder).Write("profile", save.ToJsonText(Engine::Json::Profile::Save));
  // The key has to match the one written above, or the session would not open this save.
  GameSession* session = GameSession::Create(database, true, "profile");
  if (!session->IsReady() || session->QuestRuntime() == nullptr) return state.SkipWithError("no quest runtime");
  auto* time = dynamic_cast<FakeTimeProvider*>(session->TimeProvider());
  QuarnHalvane::Quests::QuestRuntime& quests = *session->QuestRuntime();
  for (auto _ : state) {
    // Moves the session's clock by hand, so no Refresh repeats the previous one's time.
    time->Advance(1);
    quests.Refresh();
  }
  // Read while the session still exists; the references taken from it are not to be used after the
  // Destroy below.
  state.counters["days"] = static_cast<double>(session->Quests()->Journal().Days.size());
  // The session's object goes first and the runtime ticks once while the data folder is still set;
  // only then is the folder unset and deleted.
  Engine::Object::Destroy(&session->GetGameObject());
  runtime.Tick();
  Engine::DataFolder::Clear();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_QuestRuntimeRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
