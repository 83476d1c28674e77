#include "app/app_scenes.h"

#include "engine/core/scene_manager.h"

namespace QuarnHalvane::App {

void RegisterScenes(Engine::SceneManager& scenes) {
  // The first scene: the launch screen is built into its root object.
  scenes.RegisterScene("Launch", [](Engine::Scene& scene) { scene.CreateObject("Launch"); });
}

}  // namespace QuarnHalvane::App
