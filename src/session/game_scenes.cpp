#include "session/game_scenes.h"

#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "session/game_bootstrap.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {
namespace {

struct LoadedData {
  bool attempted = false;
  std::shared_ptr<const GameDatabase> database;
};

LoadedData& Data() {
  static LoadedData data;
  return data;
}

}  // namespace

std::shared_ptr<const GameDatabase> GameScenes::Database() {
  LoadedData& data = Data();
  if (!data.attempted) {
    data.attempted = true;
    const auto root = Engine::Assets::Root();
    auto result = GameDatabaseLoader::Load(root.string());
    if (result.ok) {
      data.database = std::move(result.Database);
    } else {
      Engine::Log::Error("[GameScenes] Could not load the game data from '" + root.string() + "': " + result.File +
                         ": " + result.error);
    }
  }
  return data.database;
}

void GameScenes::ForgetDatabase() { Data() = LoadedData{}; }

void GameScenes::ForgetFailedLoad() {
  if (!Data().database) Data() = LoadedData{};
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
