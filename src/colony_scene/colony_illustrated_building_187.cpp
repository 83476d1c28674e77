/*
 * Stands a flat painted picture in for a building's 3D parts while the building's type is built.
 * Configuring creates the picture, notes which renderers it replaces and whether they were hidden
 * before, and seats it on the footprint. RefreshState then switches between the picture and the
 * old parts, on enabling, on configuring and at intervals from LateUpdate. Enabled instances stand
 * in one shared list, which TryPick walks to find the building whose painted pixel lies under a
 * screen point.
 */
#include "colony_scene/colony_illustrated_building_187.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "colony_scene/colony_pictures.h"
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

// Holds plain pointers and owns none of them; OnEnable adds and OnDisable removes, so the list has
// just the enabled instances.
std::vector<ColonyIllustratedBuilding187*>& ActiveList() {
  static std::vector<ColonyIllustratedBuilding187*> active;
  return active;
}

// Also true for types derived from LineRenderer, and false for null. Lines are neither replaced by
// the picture nor counted as visible parts.
bool IsExactlyLine(const Engine::SceneRenderer* renderer) {
  return dynamic_cast<const Engine::LineRenderer*>(renderer) != nullptr;
}

}  // namespace

Engine::Quaternion ColonyIllustratedBuilding187::Facing() { return Engine::Quaternion::Euler(30, 45, 0); }

const std::vector<ColonyIllustratedBuilding187*>& ColonyIllustratedBuilding187::Active() { return ActiveList(); }

void ColonyIllustratedBuilding187::Awake() { building = GetComponent<GroundPilotBuilding>(); }

void ColonyIllustratedBuilding187::OnEnable() {
  ActiveList().push_back(this);
  // Before Configure there is no illustration, and the refresh returns without touching anything.
  RefreshState();
}

void ColonyIllustratedBuilding187::OnDisable() {
  std::erase(ActiveList(), this);
  if (illustration) illustration->SetEnabled(false);
  RestoreReplaced();
}

void ColonyIllustratedBuilding187::LateUpdate() {
  // Unscaled time keeps the refresh going when game time is slowed or stopped. A newly built type
  // may take up to RefreshSeconds to show.
  const double now = GetRuntime().Time().UnscaledTime();
  if (now < nextStateRefresh) return;
  nextStateRefresh = now + RefreshSeconds;
  RefreshState();
}

bool ColonyIllustratedBuilding187::IsIllustrationVisible() const {
  return illustration && illustration->Enabled() && illustration->GetGameObject().ActiveInHierarchy() &&
         IsActiveAndEnabled();
}

// Takes fractions of the sprite's bounds, so (0.5, 0) is the middle of the lower edge and (0.5, 1)
// that of the upper one. Without a sprite the answer is the building's own origin.
Engine::Vector3 ColonyIllustratedBuilding187::PicturePoint(float u, float v) const {
  if (!illustration || !illustration->GetSprite()) return Engine::SceneTransform::TransformPoint(&GetGameObject(), {});
  const Engine::Vector3 min = illustration->BoundsMin();
  const Engine::Vector3 size = illustration->BoundsSize();
  return Engine::SceneTransform::TransformPoint(&illustration->GetGameObject(),
                                                {min.x + size.x * u, min.y + size.y * v, 0});
}

Engine::Vector3 ColonyIllustratedBuilding187::FootPosition() const {
  return PicturePoint(opaqueRect.Center().x, opaqueRect.YMin());
}

Engine::Vector3 ColonyIllustratedBuilding187::LabelPosition() const {
  return PicturePoint(opaqueRect.Center().x, opaqueRect.YMax());
}

// Climbs from the candidate to just below the building, so anything nested under a ruin or
// foundation counts too. Such parts are left out of the replaced list and keep their own state.
bool ColonyIllustratedBuilding187::IsRuin(const Engine::GameObject* candidate) const {
  for (const Engine::GameObject* node = candidate; node && node != &GetGameObject(); node = node->Parent())
    if (node->Name() == "Unbuilt ruins" || node->Name() == "Unbuilt foundation") return true;
  return false;
}

void ColonyIllustratedBuilding187::Configure(std::shared_ptr<const Engine::Sprite> sprite, Engine::Rect paintedRect,
                                             std::vector<uint8_t> mask, int size) {
  building = GetComponent<GroundPilotBuilding>();
  opaqueRect = paintedRect;
  alphaMask = std::move(mask);
  // AlphaMask prefers the kept picture, so one left from an earlier call would hide the mask given
  // now.
  maskPicture.reset();
  maskSize = size;
  if (!illustration) {
    Engine::GameObject* child = Engine::GameObject::Create(IllustrationName, &GetGameObject());
    Engine::SceneTransform::Ensure(*child);
    illustration = child->AddComponent<Engine::SpriteRenderer>();
  }
  // Collected once: on a second call the parts may be hidden by the picture itself, and that would
  // be noted as their earlier state.
  if (replacedRenderers.empty()) {
    previousForceOff.clear();
    for (Engine::SceneRenderer* renderer : GetComponentsInChildren<Engine::SceneRenderer>(true)) {
      if (renderer == illustration || IsExactlyLine(renderer) || IsRuin(&renderer->GetGameObject())) continue;
      replacedRenderers.push_back(renderer);
      previousForceOff.push_back(renderer->ForceHidden());
    }
  }
  illustration->SetSprite(std::move(sprite));
  illustration->SetColor(Engine::Color::White());
  Seat();
  RefreshState();
}

void ColonyIllustratedBuilding187::Configure(std::shared_ptr<const ColonyPicture> picture, Engine::Rect paintedRect) {
  // The call drops any kept picture, so the new one is stored only after it. The picture must not
  // be null; its mask is not read here.
  Configure(picture->sprite, paintedRect, {}, picture->maskSize);
  maskPicture = std::move(picture);
}

const std::vector<uint8_t>& ColonyIllustratedBuilding187::AlphaMask() const {
  return maskPicture ? maskPicture->Mask() : alphaMask;
}

void ColonyIllustratedBuilding187::ConfigureLayout(float fill) {
  // A fill of 1.2 becomes 0.9 and one of 0.1 becomes 0.3.
  footprintFill = std::clamp(fill, 0.3f, 0.9f);
  if (!building) building = GetComponent<GroundPilotBuilding>();
  Seat();
}

void ColonyIllustratedBuilding187::Seat() {
  // May be called before everything is there: ConfigureLayout comes here without a picture, and
  // Configure seats again once the sprite is set.
  if (!building || !illustration || !illustration->GetSprite()) return;
  SeatPicture(*illustration, building->FootprintSize(), opaqueRect, footprintFill,
              Engine::SceneTransform::TransformPoint(&GetGameObject(), {}));
}

void ColonyIllustratedBuilding187::SeatPicture(Engine::SpriteRenderer& picture, Engine::Vector2 footprint,
                                               Engine::Rect painted, float fill, Engine::Vector3 base) {
  const float fx = footprint.x;
  const float fz = footprint.y;
  const Engine::Quaternion facing = Facing();
  const Engine::Vector3 right = facing.Rotate({1, 0, 0});
  const Engine::Vector3 forward = facing.Rotate({0, 0, 1});
  // The facing tilts downward; flattened and normalized it is the direction along the ground,
  // about (0.71, 0, 0.71).
  const Engine::Vector3 planar = Engine::Space::Normalized({forward.x, 0, forward.z});
  const Engine::Vector3 size = picture.BoundsSize();
  const Engine::Vector3 min = picture.BoundsMin();
  // The floor keeps a painted width of zero from dividing by zero below.
  const float paintedWidth = std::max(0.001f, painted.width * size.x);

  Engine::SceneTransform& transform = Engine::SceneTransform::Ensure(picture.GetGameObject());
  transform.SetRotation(facing);
  // Seen at 45 degrees, an 8 by 8 footprint is 8 * 0.707 + 8 * 0.707 = 11.31 wide. With a fill of
  // 0.5 and a painted width of 4 the scale is 5.66 / 4, about 1.41.
  const float scale = (fx * std::fabs(right.x) + fz * std::fabs(right.z)) * fill / paintedWidth;
  // The local scale is applied under the building's own scale; a building object is unscaled.
  transform.SetLocalScale({scale, scale, scale});
  // The middle of the painted lower edge, measured from the sprite's origin. Taking its rotated
  // offset away below puts this point on the ground, whatever empty margin the picture has.
  const Engine::Vector3 anchor =
      Engine::Vector3{min.x + size.x * painted.Center().x, min.y + size.y * painted.YMin(), 0} * scale;
  const Engine::Vector3 offset = facing.Rotate(anchor);
  // Half the footprint's depth along the view, times the fill: 11.31 * 0.5 * 0.5 = 2.83 for the
  // same example. The foot moves that far against the facing, to the near side of the plot.
  const float depth = (fz * std::fabs(planar.z) + fx * std::fabs(planar.x)) * 0.5f * fill;
  transform.SetPosition(base - planar * depth + Engine::Vector3{0, 0.045f, 0} - offset);
}

bool ColonyIllustratedBuilding187::TypeIsBuilt() const {
  // The order decides: a service site always counts as built, then a query that was set answers,
  // and only without one is the scene's session asked.
  if (GetComponent<Core::ColonyServiceSite>()) return true;
  if (!building) return false;
  if (builtQuery) return builtQuery(building->TechnicalId());
  return SceneSessionHasBuilt(building->TechnicalId());
}

void ColonyIllustratedBuilding187::RestoreReplaced() {
  // The two lists run in step by index; a part without a noted flag is taken as having been
  // visible.
  for (size_t i = 0; i < replacedRenderers.size(); ++i)
    if (replacedRenderers[i]) replacedRenderers[i]->SetForceHidden(i < previousForceOff.size() && previousForceOff[i]);
}

void ColonyIllustratedBuilding187::RefreshState() {
  if (!illustration || !illustration->GetSprite()) return;
  // Gives the old parts back here too, so a refresh called on a switched-off component cannot
  // bring the picture up.
  if (!IsActiveAndEnabled()) {
    illustration->SetEnabled(false);
    RestoreReplaced();
    return;
  }
  if (!building) building = GetComponent<GroundPilotBuilding>();
  const bool show = TypeIsBuilt();
  illustration->SetEnabled(show);
  if (show && !illustration->GetGameObject().ActiveSelf()) illustration->GetGameObject().SetActive(true);
  // A part that was hidden before the picture came stays hidden in both states.
  for (size_t i = 0; i < replacedRenderers.size(); ++i)
    if (replacedRenderers[i])
      replacedRenderers[i]->SetForceHidden(show || (i < previousForceOff.size() && previousForceOff[i]));
}

bool ColonyIllustratedBuilding187::Visible(const Engine::SceneRenderer* renderer) {
  return renderer && !IsExactlyLine(renderer) && renderer->Enabled() && !renderer->ForceHidden() &&
         renderer->GetGameObject().ActiveInHierarchy();
}

bool ColonyIllustratedBuilding187::IsIllustrated(const GroundPilotBuilding* view) {
  if (!view) return false;
  const auto* illustrated = view->GetComponent<ColonyIllustratedBuilding187>();
  return illustrated && illustrated->IsIllustrationVisible();
}

bool ColonyIllustratedBuilding187::IsVisiblePhysicalHit(const Engine::BoxCollider* collider) {
  if (!collider || !collider->Enabled() || !collider->GetGameObject().ActiveInHierarchy()) return false;
  const Engine::GameObject& object = collider->GetGameObject();
  const GroundPilotBuilding* view = object.GetComponentInParent<GroundPilotBuilding>();
  // While the picture shows, the building's 3D parts are replaced, so a hit on its collider does
  // not count.
  if (IsIllustrated(view)) return false;
  // The collider's own renderer decides alone. Without one, a collider outside a building goes by
  // the nearest renderer at or above it, and one inside by whether any part of the building is
  // visible.
  if (const auto* own = object.GetComponent<Engine::SceneRenderer>()) return Visible(own);
  if (!view) return Visible(object.GetComponentInParent<Engine::SceneRenderer>());
  // The engine has box colliders only, so no visible mesh collider can take the hit instead.
  for (const Engine::SceneRenderer* renderer : view->GetComponentsInChildren<Engine::SceneRenderer>())
    if (Visible(renderer)) return true;
  return false;
}

GroundPilotBuilding* ColonyIllustratedBuilding187::TryPick(const Engine::Camera* camera, Engine::Vector2 screenPoint) {
  if (!camera) return nullptr;
  const Engine::Ray ray = camera->ScreenPointToRay(screenPoint);
  float best = std::numeric_limits<float>::max();
  GroundPilotBuilding* view = nullptr;
  for (const ColonyIllustratedBuilding187* instance : ActiveList()) {
    if (!instance || !instance->IsIllustrationVisible()) continue;
    const Engine::GameObject& picture = instance->illustration->GetGameObject();
    const Engine::Vector3 normal = Engine::Space::Normalized(Engine::SceneTransform::RotationOf(&picture).Forward());
    const Engine::Vector3 origin = Engine::SceneTransform::TransformPoint(&picture, {});
    const std::optional<float> t = Engine::RaycastPlane(ray, normal, origin);
    // Written as a negated less-than so that NaN is dropped too; of two pictures at the same
    // distance the first in the list wins.
    if (!t || !(*t < best)) continue;
    const Engine::Vector3 local = Engine::SceneTransform::InverseTransformPoint(&picture, ray.At(*t));
    const Engine::Vector3 min = instance->illustration->BoundsMin();
    const Engine::Vector3 extent = instance->illustration->BoundsSize();
    // An empty or NaN extent is skipped, as the divisions below need a positive one.
    if (!(extent.x > 0) || !(extent.y > 0)) continue;
    const float u = (local.x - min.x) / extent.x;
    const float v = (local.y - min.y) / extent.y;
    if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) continue;
    // Read only for a picture the ray crosses: a mask decodes its picture's pixels.
    const std::vector<uint8_t>& mask = instance->AlphaMask();
    const int size = instance->maskSize;
    if (mask.empty() || size <= 0 || mask.size() != static_cast<size_t>(size) * static_cast<size_t>(size)) continue;
    // With a size of 64, u 0.5 falls in column 32. A u just under 1 can round up to 64 when
    // multiplied, so the index is held at 63.
    const int c = std::min(size - 1, static_cast<int>(u * static_cast<float>(size)));
    const int r = std::min(size - 1, static_cast<int>(v * static_cast<float>(size)));
    // Rows run upward with v. A zero pixel is not painted, so the point passes through to a
    // picture behind it.
    if (mask[static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(size)] == 0) continue;
    // Also limits the ray cast at the end, so that just the colliders in front of the painted
    // pixel are looked at.
    best = *t;
    view = instance->building ? instance->building : instance->GetComponent<GroundPilotBuilding>();
  }
  if (!view) return nullptr;
  // A visible 3D part in front of the painted pixel wins over it.
  for (const Engine::RaycastHit& hit : Engine::Physics::RaycastAll(ray, best))
    if (IsVisiblePhysicalHit(hit.collider)) return nullptr;
  return view;
}

}  // namespace QuarnHalvane::ColonyScene
