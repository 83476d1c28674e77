#include "app/app_scenes.h"

#include "session/game_scenes.h"

namespace QuarnHalvane::App {

void RegisterScenes(Engine::SceneManager& scenes) { Core::GameScenes::Register(scenes); }

}  // namespace QuarnHalvane::App
