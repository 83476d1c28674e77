#include "session/game_scenes.h"

#include <exception>
#include <filesystem>
#include <future>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "committee/committee_rules.h"
#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "session/file_save_storage.h"
#include "session/game_bootstrap.h"
#include "session/game_session.h"
#include "session/save_storage_offer.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {
namespace {

// A load on a thread of its own, with the lines it logged held for the main thread.
struct BackgroundLoad {
  std::filesystem::path root;
  GameDatabaseLoadResult result;
  std::vector<Engine::LogEntry> lines;
  std::exception_ptr error;
};

struct LoadedData {
  bool attempted = false;
  std::shared_ptr<const GameDatabase> database;
  std::future<BackgroundLoad> background;
  // The thread hashing the save's files beside the load.
  std::future<void> hashing;
};

LoadedData& Data() {
  static LoadedData data;
  return data;
}

// The game data, and a look at the committee's rules beside it: the committee reads them when
// its runtime is built, and a file missing from the data is said at the start as every other is.
GameDatabaseLoadResult LoadGameData(const std::filesystem::path& root) {
  GameDatabaseLoadResult result = GameDatabaseLoader::Load(root);
  if (result.ok) Committee::CommitteeRules::LoadFile(root);
  return result;
}

BackgroundLoad LoadFrom(std::filesystem::path root) {
  BackgroundLoad load;
  load.root = std::move(root);
  Engine::LogHold hold;
  try {
    load.result = LoadGameData(load.root);
  } catch (...) {
    load.error = std::current_exception();
  }
  load.lines = hold.Take();
  return load;
}

// The save's files hashed, as the session's first read of the save hashes them, while the launch
// screen draws and the data loads; none when they could not be.
void HashAhead(std::unique_ptr<FileSaveStorage> storage, std::string saveKey,
               std::promise<std::unique_ptr<FileSaveStorage>> hashed) {
  try {
    storage->Fingerprint(saveKey);
  } catch (...) {
    storage.reset();
  }
  hashed.set_value(std::move(storage));
}

// The background load's outcome as if the load had run here, now; none when there was no
// load, or it read another folder than `root`.
std::optional<GameDatabaseLoadResult> TakeBackgroundLoad(LoadedData& data, const std::filesystem::path& root) {
  if (!data.background.valid()) return std::nullopt;
  BackgroundLoad load = data.background.get();
  if (load.root != root) return std::nullopt;
  Engine::Log::WriteAll(load.lines);
  if (load.error) std::rethrow_exception(load.error);
  return std::move(load.result);
}

}  // namespace

std::shared_ptr<const GameDatabase> GameScenes::Database() {
  LoadedData& data = Data();
  if (!data.attempted) {
    data.attempted = true;
    const auto root = Engine::Assets::Root();
    std::optional<GameDatabaseLoadResult> taken = TakeBackgroundLoad(data, root);
    GameDatabaseLoadResult result = taken ? std::move(*taken) : LoadGameData(root);
    if (result.ok) {
      data.database = std::move(result.Database);
    } else {
      Engine::Log::Error("[GameScenes] Could not load the game data from '" + root.string() + "': " + result.File +
                         ": " + result.error);
    }
  }
  return data.database;
}

void GameScenes::LoadInBackground() {
  LoadedData& data = Data();
  if (data.attempted || data.background.valid()) return;
  // The save's key and folder are read here, on the main thread, as the session reads them.
  std::optional<std::string> saveKey = GameBootstrap::SaveKeyAhead();
  std::unique_ptr<FileSaveStorage> storage;
  if (saveKey) {
    try {
      storage = std::make_unique<FileSaveStorage>(GameSession::SavesFolder);
    } catch (const SaveIoException&) {
      // No data folder: the session says so itself.
    }
  }
  try {
    data.background = std::async(std::launch::async, &LoadFrom, Engine::Assets::Root());
  } catch (const std::system_error&) {
    // No thread to spare: Database() reads the data itself, and the session hashes the files.
    return;
  }
  if (!storage) return;
  std::promise<std::unique_ptr<FileSaveStorage>> hashed;
  std::future<std::unique_ptr<FileSaveStorage>> hashedStorage = hashed.get_future();
  try {
    data.hashing =
        std::async(std::launch::async, &HashAhead, std::move(storage), std::move(*saveKey), std::move(hashed));
  } catch (const std::system_error&) {
    // The session hashes the files itself.
    return;
  }
  SaveStorageOffer::Offer(std::move(hashedStorage));
}

void GameScenes::AwaitBackgroundLoad() {
  LoadedData& data = Data();
  if (data.background.valid()) data.background.wait();
  if (data.hashing.valid()) data.hashing.wait();
}

void GameScenes::ForgetDatabase() {
  Data() = LoadedData{};
  SaveStorageOffer::Forget();
}

void GameScenes::ForgetFailedLoad() {
  if (Data().attempted && !Data().database) Data() = LoadedData{};
}

void GameScenes::BuildColony(Engine::Scene&) {
  auto* object = Engine::GameObject::Create("GameBootstrap");
  object->SetActive(false);
  object->AddComponent<GameBootstrap>()->SetDatabase(Database());
  object->SetActive(true);
}

void GameScenes::Register(Engine::SceneManager& scenes, Engine::SceneBuilder launch, Engine::SceneBuilder colony) {
  scenes.RegisterScene(LaunchScene, std::move(launch));
  scenes.RegisterScene(ColonyScene, colony ? std::move(colony) : Engine::SceneBuilder(&BuildColony));
}

}  // namespace QuarnHalvane::Session
