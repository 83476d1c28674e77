#pragma once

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

// The colony scene, in the order its parts stand on each other: the session's bootstrap, the
// colony's ground view, then the HUD over both (which finds the session ready when it first runs).
void BuildColonyScene(Engine::Scene& scene);
// The colony's ground view under the HUD.
void BuildGroundView(Engine::Scene& scene);

// What the HUD carries across reloads of the colony scene: one per process, kept here.
UI::HudProcessState& HudState();

}  // namespace QuarnHalvane::App
