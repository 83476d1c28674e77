/*
 * Switches a building between its older meshes and a native model, and keeps the model's light,
 * bounds and tap animation in step with that. State changes run through ApplyPresentationState,
 * which shows or hides the model, swaps the replaced parts and then sets the light. A tap starts
 * in TryPlayTapAnimation and is carried on by a routine that checks every frame whether it may
 * continue. Configure has to come before ConfigureMotion, because bindings are kept only if they
 * lie under the current model. Hiding, darkness, disabling, pausing or losing focus ends a tap.
 */
#include "colony_scene/colony_building_presentation_193.h"

#include <cmath>

#include "colony_scene/colony_scene_session.h"
#include "colony_scene/ground_pilot_building.h"
#include "core/colony_service_site.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/scene3d/box_collider.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/scene_transform.h"

namespace QuarnHalvane::ColonyScene {

namespace {

bool IsUnder(const Engine::GameObject* object, const Engine::GameObject* root) {
  for (; object; object = object->Parent())
    if (object == root) return true;
  return false;
}

std::array<Engine::Vector3, 8> Corners(const Engine::Bounds& box) {
  const Engine::Vector3 c = box.center;
  const Engine::Vector3 e = box.extents;
  return {Engine::Vector3{c.x - e.x, c.y - e.y, c.z - e.z},
          {c.x + e.x, c.y - e.y, c.z - e.z},
          {c.x - e.x, c.y + e.y, c.z - e.z},
          {c.x + e.x, c.y + e.y, c.z - e.z},
          {c.x - e.x, c.y - e.y, c.z + e.z},
          {c.x + e.x, c.y - e.y, c.z + e.z},
          {c.x - e.x, c.y + e.y, c.z + e.z},
          {c.x + e.x, c.y + e.y, c.z + e.z}};
}

double RealNow() { return Engine::Runtime::Current().Time().RealtimeSinceStartup(); }

}  // namespace

void ColonyBuildingPresentation193::Awake() {
  building = GetComponent<GroundPilotBuilding>();
  sequence = BuildingTapSequence193(motions);
}

void ColonyBuildingPresentation193::OnEnable() { RefreshState(); }

// Hides the model directly instead of through ApplyPresentationState, so the built flag and the
// light level survive until OnEnable.
void ColonyBuildingPresentation193::OnDisable() {
  StopTapAnimation();
  if (Engine::GameObject* model = nativeRoot.Get()) model->SetActive(false);
  RestoreReplaced();
}

void ColonyBuildingPresentation193::OnApplicationPause(bool paused) {
  if (paused) StopTapAnimation();
}

void ColonyBuildingPresentation193::OnApplicationFocus(bool focused) {
  if (!focused) StopTapAnimation();
}

void ColonyBuildingPresentation193::Configure(Engine::GameObject* model,
                                              const std::vector<Engine::SceneRenderer*>& legacyRenderers,
                                              const std::vector<Engine::BoxCollider*>& legacyColliders) {
  // The old parts get their recorded states back before new ones are recorded; otherwise a second
  // call would store this class's own hiding as the original state.
  StopTapAnimation();
  RestoreReplaced();
  nativeRoot = model;
  nativeRenderers.clear();
  // Takes inactive children too, since the model may be hidden at this point. Line renderers are
  // left out, so they get no light level and do not stretch the bounds.
  if (model)
    for (Engine::SceneRenderer* renderer : model->GetComponentsInChildren<Engine::SceneRenderer>(true))
      if (!dynamic_cast<Engine::LineRenderer*>(renderer)) nativeRenderers.emplace_back(renderer);
  // Each list of handles runs index for index with its list of states, so the two have to be
  // cleared and filled together.
  replacedRenderers.clear();
  previousForceOff.clear();
  for (Engine::SceneRenderer* renderer : legacyRenderers)
    if (renderer && !(model && IsUnder(&renderer->GetGameObject(), model))) {
      replacedRenderers.emplace_back(renderer);
      previousForceOff.push_back(renderer->ForceHidden());
    }
  replacedColliders.clear();
  previousColliderEnabled.clear();
  for (Engine::BoxCollider* collider : legacyColliders)
    if (collider && !(model && IsUnder(&collider->GetGameObject(), model))) {
      replacedColliders.emplace_back(collider);
      previousColliderEnabled.push_back(collider->Enabled());
    }
  CacheBounds();
  // No real level equals -1, so the refresh below pushes the light to the new renderers even if it
  // comes out the same as before.
  lightLevel = -1;
  RefreshState();
}

void ColonyBuildingPresentation193::ConfigureMotion(const std::vector<MotionBinding>& bindings) {
  StopTapAnimation();
  motions.clear();
  const Engine::GameObject* root = nativeRoot.Get();
  for (const MotionBinding& binding : bindings) {
    const Engine::SceneTransform* pivot = binding.pivot.Get();
    if (!pivot || !root) continue;
    const Engine::GameObject* object = &pivot->GetGameObject();
    if (object != root && IsUnder(object, root)) motions.push_back(binding);
  }
  // Building the sequence records the rest poses, so the pivots must be at rest here, which the
  // stop above sees to.
  sequence = BuildingTapSequence193(motions);
}

bool ColonyBuildingPresentation193::TypeIsBuilt() {
  if (!building) return false;
  if (builtQuery) return builtQuery(building->TechnicalId());
  return SceneSessionHasBuilt(building->TechnicalId());
}

void ColonyBuildingPresentation193::RefreshState() {
  if (!building) building = GetComponent<GroundPilotBuilding>();
  const bool serviceSite = GetComponent<Core::ColonyServiceSite>() != nullptr;
  const bool present = serviceSite || TypeIsBuilt();
  // A building that is not a service site keeps the level it has; new levels arrive through
  // ApplyPresentationState.
  ApplyPresentationState(present, serviceSite ? 1.0f : LightLevel());
}

void ColonyBuildingPresentation193::ApplyPresentationState(bool present, float level) {
  built = present;
  const bool shown = present && IsActiveAndEnabled();
  if (Engine::GameObject* model = nativeRoot.Get(); model && model->ActiveSelf() != shown) model->SetActive(shown);
  if (shown) {
    for (const auto& renderer : replacedRenderers)
      if (renderer) renderer->SetForceHidden(true);
    for (const auto& collider : replacedColliders)
      if (collider) collider->SetEnabled(false);
  } else {
    StopTapAnimation();
    RestoreReplaced();
    level = 0;
  }
  SetLightLevel(level);
}

void ColonyBuildingPresentation193::RestoreReplaced() {
  // Writes back the recorded states instead of simply showing everything, so a part that was
  // hidden or disabled beforehand stays that way. Parts destroyed since are passed over.
  for (size_t i = 0; i < replacedRenderers.size(); ++i)
    if (Engine::SceneRenderer* renderer = replacedRenderers[i].Get())
      renderer->SetForceHidden(i < previousForceOff.size() && previousForceOff[i]);
  for (size_t i = 0; i < replacedColliders.size(); ++i)
    if (Engine::BoxCollider* collider = replacedColliders[i].Get())
      collider->SetEnabled(i < previousColliderEnabled.size() && previousColliderEnabled[i]);
}

void ColonyBuildingPresentation193::SetLightLevel(float level) {
  // Written as a negation so that NaN becomes dark too; 0.01 and 0.99 both become 0.5.
  const float q = !(level > 0) ? 0.0f : level >= 1 ? 1.0f : 0.5f;
  if (q == lightLevel) return;
  lightLevel = q;
  if (q == 0) StopTapAnimation();
  for (const auto& renderer : nativeRenderers)
    if (renderer) renderer->SetLightLevel(q);
}

bool ColonyBuildingPresentation193::IsNativeVisible() const {
  const Engine::GameObject* model = nativeRoot.Get();
  return model && model->ActiveInHierarchy() && built && IsActiveAndEnabled();
}

void ColonyBuildingPresentation193::CacheBounds() {
  boundsCached = false;
  bool started = false;
  Engine::Bounds box;
  const Engine::GameObject* object = &GetGameObject();
  for (const auto& handle : nativeRenderers) {
    const Engine::SceneRenderer* renderer = handle.Get();
    const std::optional<Engine::Bounds> world = renderer ? renderer->WorldBounds() : std::nullopt;
    if (!world) continue;
    for (const Engine::Vector3& corner : Corners(*world)) {
      // Every corner is converted, because under a rotated object two opposite corners would not
      // span the box.
      const Engine::Vector3 local = Engine::SceneTransform::InverseTransformPoint(object, corner);
      if (!started) {
        box = {local, {}};
        started = true;
      } else {
        box.Encapsulate(local);
      }
    }
  }
  if (started) localBounds = box;
}

Engine::Bounds ColonyBuildingPresentation193::NativeBounds() const {
  const Engine::AffineMatrix matrix = Engine::SceneTransform::LocalToWorld(&GetGameObject());
  // CacheBounds also clears the flag, since new local bounds make the box stale even under the
  // same matrix.
  if (boundsCached && matrix.ApproximatelyEquals(boundsMatrix)) return worldBounds;
  Engine::Bounds box{matrix.MultiplyPoint(localBounds.center), {}};
  for (const Engine::Vector3& corner : Corners(localBounds)) box.Encapsulate(matrix.MultiplyPoint(corner));
  worldBounds = box;
  boundsMatrix = matrix;
  boundsCached = true;
  ++boundsRebuilds;
  return worldBounds;
}

Engine::Vector3 ColonyBuildingPresentation193::LabelPosition() const {
  const Engine::Bounds box = NativeBounds();
  return {box.center.x, box.center.y + box.extents.y, box.center.z};
}

Engine::Vector3 ColonyBuildingPresentation193::FootPosition() const {
  const Engine::Bounds box = NativeBounds();
  // A box centred at (0, 1, 0) with extents (2, 1, 2) gives (-1.3, 0.15, -1.3).
  return {box.center.x - 0.65f * box.extents.x, box.center.y - box.extents.y + 0.15f,
          box.center.z - 0.65f * box.extents.z};
}

bool ColonyBuildingPresentation193::IsInView(const Engine::Camera* camera) const {
  if (!camera) return true;
  if (!camera->Enabled() || !camera->GetGameObject().ActiveInHierarchy()) return false;
  camera->FrustumPlanes(frustum);
  return Engine::TestPlanesBox(frustum, NativeBounds());
}

bool ColonyBuildingPresentation193::TryPlayTapAnimation(Engine::Camera* camera) {
  if (!IsNativeVisible() || !(LightLevel() > 0) || !IsInView(camera)) return false;
  // Comes before the fields below are set, so a refusal leaves a running tap's camera and routine
  // untouched.
  if (!sequence.TryStart(RealNow())) return false;
  tapCamera = camera;
  // Remembers that a camera was given, as a handle to a destroyed camera reads the same as none.
  tapHadCamera = camera != nullptr;
  animation = StartRoutine(TapRoutine());
  return true;
}

// Poses the parts once per frame until a step reports the end, then clears the tap's state.
// StopTapAnimation clears the same fields for a tap cut short.
Engine::Routine ColonyBuildingPresentation193::TapRoutine() {
  while (AdvanceTapAnimation(RealNow())) co_await Engine::NextFrame();
  animation = {};
  tapCamera = nullptr;
  tapHadCamera = false;
}

bool ColonyBuildingPresentation193::AdvanceTapAnimation(double now) {
  if (!sequence.IsActive()) return false;
  const Engine::Camera* camera = tapCamera.Get();
  // Losing the camera ends the tap. Without this check IsInView would take the empty handle for no
  // camera and answer true.
  const bool cameraStands = camera || !tapHadCamera;
  if (IsNativeVisible() && LightLevel() > 0 && cameraStands && IsInView(camera)) return sequence.Advance(now);
  sequence.Stop();
  return false;
}

// Can also be called with no tap running: the sequence then just writes the rest poses again.
void ColonyBuildingPresentation193::StopTapAnimation() {
  if (animation.IsRunning()) StopRoutine(animation);
  animation = {};
  sequence.Stop();
  tapCamera = nullptr;
  tapHadCamera = false;
}

}  // namespace QuarnHalvane::ColonyScene
