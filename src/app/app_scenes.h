#pragma once

#include <functional>

namespace Engine {
class Scene;
class SceneManager;
}  // namespace Engine

namespace QuarnHalvane::UI {
struct HudProcessState;
}

namespace QuarnHalvane::App {

// Registers the game's scenes with the engine. The desktop app loads the first one registered
// (build index 0) at start-up.
void RegisterScenes(Engine::SceneManager& scenes);
// The same with another colony builder, for a scenario that makes the session its own way (on
// a fake clock, say) and then stands BuildColonyViews on it.
void RegisterScenesWithColony(Engine::SceneManager& scenes, std::function<void(Engine::Scene&)> colony);

// The colony scene, in the order its parts stand on each other: the session's bootstrap, the
// colony's ground view, then the HUD over both (which finds the session ready when it first runs).
void BuildColonyScene(Engine::Scene& scene);
// What stands on the session: the colony's ground view, then the HUD over it.
void BuildColonyViews(Engine::Scene& scene);
// The colony's ground view under the HUD.
void BuildGroundView(Engine::Scene& scene);

// What the HUD carries across reloads of the colony scene: one per process, kept here.
UI::HudProcessState& HudState();

}  // namespace QuarnHalvane::App
