#pragma once

namespace Engine {
class SceneManager;
}

namespace QuarnHalvane::App {

// Registers the game's scenes with the engine. The desktop app loads the first one registered
// (build index 0) at start-up.
void RegisterScenes(Engine::SceneManager& scenes);

}  // namespace QuarnHalvane::App
