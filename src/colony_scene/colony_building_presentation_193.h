#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "colony_scene/building_tap_sequence_193.h"
#include "colony_scene/colony_native_presentation.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/scene3d/space_math.h"

namespace Engine {
class BoxCollider;
class Camera;
class SceneRenderer;
}  // namespace Engine

namespace QuarnHalvane::ColonyScene {

class GroundPilotBuilding;

// A scene building's native 3D model: shown only while its type is built (the older meshes and
// colliders it replaces hidden meanwhile and given back after), lit at one of three levels from
// the colony's energy, swinging its moving parts for a tap, and the points above and at the foot
// of the model where the level plates hang.
class ColonyBuildingPresentation193 final : public Engine::Behaviour, public IColonyNativePresentation {
 public:
  using MotionBinding = ColonyScene::MotionBinding;
  // The material property the model's renderers read the light level from.
  static constexpr const char* LightProperty = "_BuildingLightLevel";

  // Whether the colony has built a type; by default the scene's GameSession answers.
  using BuiltQuery = std::function<bool(const std::string& technicalId)>;
  void SetBuiltQuery(BuiltQuery query) { builtQuery = std::move(query); }

  // Set-up, as a scene builder makes the model: the model and the older parts it replaces (those
  // on or under the model are not replaced); their current states are recorded.
  void Configure(Engine::GameObject* model, const std::vector<Engine::SceneRenderer*>& legacyRenderers,
                 const std::vector<Engine::BoxCollider*>& legacyColliders);
  // The moving parts: only bindings whose pivot lies under the model's root (not the root).
  void ConfigureMotion(const std::vector<MotionBinding>& bindings);

  void RefreshState() override;
  void ApplyPresentationState(bool present, float level) override;
  // Plays the tap for the camera when the model is shown, lit and in its view; a running tap
  // is neither restarted nor extended.
  bool TryPlayTapAnimation(Engine::Camera* camera);
  void StopTapAnimation() override;
  // One step of the running tap; false once it ended or had to stop.
  bool AdvanceTapAnimation(double now);
  // True without a camera; otherwise whether the model's box is at least partly in the view.
  bool IsInView(const Engine::Camera* camera) const;

  bool IsNativeVisible() const;
  bool IsAnimating() const { return sequence.IsActive(); }
  float LightLevel() const { return lightLevel < 0 ? 0.0f : lightLevel; }
  Engine::GameObject* NativeRoot() const { return nativeRoot.Get(); }
  const std::vector<MotionBinding>& Motions() const { return motions; }
  const std::vector<Engine::Handle<Engine::SceneRenderer>>& NativeRenderers() const { return nativeRenderers; }

  // The model's box in scene space, rebuilt only when the object moved.
  Engine::Bounds NativeBounds() const;
  // The top centre of the box.
  Engine::Vector3 LabelPosition() const;
  // Near the bottom of the box, towards its low-X, low-Z corner, which faces the ground view's
  // camera.
  Engine::Vector3 FootPosition() const;
  // Times the scene box was rebuilt, for the checks of the cache.
  int BoundsRebuilds() const { return boundsRebuilds; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  void SetLightLevel(float level);
  void RestoreReplaced();
  void CacheBounds();
  bool TypeIsBuilt();
  Engine::Routine TapRoutine();

  Engine::Handle<Engine::GameObject> nativeRoot;
  std::vector<Engine::Handle<Engine::SceneRenderer>> nativeRenderers;
  std::vector<Engine::Handle<Engine::SceneRenderer>> replacedRenderers;
  std::vector<Engine::Handle<Engine::BoxCollider>> replacedColliders;
  std::vector<bool> previousForceOff;
  std::vector<bool> previousColliderEnabled;
  std::vector<MotionBinding> motions;
  BuildingTapSequence193 sequence;
  Engine::RoutineHandle animation;
  Engine::Handle<Engine::Camera> tapCamera;
  bool tapHadCamera = false;
  Engine::Bounds localBounds;
  mutable bool boundsCached = false;
  mutable Engine::AffineMatrix boundsMatrix;
  mutable Engine::Bounds worldBounds;
  mutable int boundsRebuilds = 0;
  mutable std::array<Engine::Plane, 6> frustum;
  GroundPilotBuilding* building = nullptr;
  BuiltQuery builtQuery;
  float lightLevel = -1;
  bool built = false;
};

}  // namespace QuarnHalvane::ColonyScene
