/*
 * Turns fingers, mouse and wheel into panning, zooming and selecting on a ground seen by an
 * orthographic camera at a fixed angle. Update reads the input and either moves the focus at once
 * or sets a zoom target; LateUpdate then eases the zoom towards it and keeps the caption current.
 * The whole view follows from focus and cellsAcross, which ApplyView writes to the camera, so a
 * change to either needs that call. A gesture that meets the HUD, or is cut off by a view change,
 * is ignored until every finger is lifted.
 */
#include "colony_scene/ground_pilot_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "colony_scene/colony_building_presentation_193.h"
#include "colony_scene/colony_illustrated_building_187.h"
#include "colony_scene/colony_overlay.h"
#include "colony_scene/ground_pilot_building.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_input.h"
#include "engine/scene3d/box_collider.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace QuarnHalvane::ColonyScene {

namespace {

constexpr float Root2 = 1.4142135f;
constexpr float Cos30 = 0.8660254f;
constexpr float DefaultAspect = 0.5625f;

float SquaredDistance(Engine::Vector2 a, Engine::Vector2 b) {
  const Engine::Vector2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

}  // namespace

// A HUD that is not an engine component leaves hudComponent empty, and Overlay then drops it and
// searches the scenes instead.
void GroundPilotController::SetOverlay(IColonyOverlay* value) {
  hud = value;
  hudComponent = dynamic_cast<Engine::Component*>(value);
}

float GroundPilotController::UpperBound() const {
  float upper = maximumCells;
  if (gameplay) upper = std::min(upper, GameplayMaximumCellsAcross);
  // Never below 2, the lower limit used with it, because std::clamp needs its bounds in order.
  return std::max(2.0f, upper);
}

float GroundPilotController::ClampZoom(float cells) const {
  if (!std::isfinite(cells)) cells = cellsAcross;
  return std::clamp(cells, 2.0f, UpperBound());
}

float GroundPilotController::HalfHeight() const {
  const float aspect = lastAspect > 0.01f ? lastAspect : DefaultAspect;
  // A cell seen at 45 degrees is as wide as its diagonal, hence the root of 2. Ten cells of size 1
  // at aspect 0.5 are 14.14 wide and 28.28 high, so the half height is 14.14.
  return cellsAcross * CellWorldSize * Root2 / (2 * aspect);
}

// The camera looks down at 30 degrees, so it stands half this distance above the focus, and the
// lower edge of the view lies HalfHeight times Cos30 below it. The second value keeps that edge 8
// above the focus plane: a half height of 40 gives about 85.3.
float GroundPilotController::Distance() const { return std::max(75.0f, 2 * (HalfHeight() * Cos30 + 8)); }

void GroundPilotController::UseGameplay() {
  gameplay = true;
  ApplyView();
}

void GroundPilotController::Configure(Engine::Camera* camera, Engine::UI::Text* captionText) {
  view = camera;
  caption = captionText;
  RefreshCaption();
  ApplyView();
}

void GroundPilotController::ConfigureMap(Engine::Vector2 xLimits, Engine::Vector2 zLimits, float maxCells,
                                         float openingCells, Engine::Vector3 openingFocus) {
  panXLimits = xLimits;
  panZLimits = zLimits;
  focus = openingFocus;
  // Set before SetZoom, which clamps the opening zoom by it.
  maximumCells = std::isfinite(maxCells) ? std::max(2.0f, maxCells) : 2.0f;
  SetZoom(openingCells);
}

void GroundPilotController::ResetZoomTarget() {
  zoomPending = false;
  targetCells = cellsAcross;
}

void GroundPilotController::SetZoom(float cells) {
  // Ends the gesture first, so that a finger still down does not go on dragging or pinching from a
  // view that has jumped.
  EndGestureForViewChange();
  cellsAcross = targetCells = ClampZoom(cells);
  ApplyView();
}

void GroundPilotController::FocusOn(Engine::Vector3 point) {
  EndGestureForViewChange();
  focus = point;
  ApplyView();
}

void GroundPilotController::StopZoom() { ResetZoomTarget(); }

const std::string* GroundPilotController::SelectedId() const { return selected ? &selected->TechnicalId() : nullptr; }

void GroundPilotController::ApplyView() {
  cellsAcross = std::clamp(cellsAcross, 2.0f, UpperBound());
  if (!view) return;
  const Engine::Quaternion rotation = Engine::Quaternion::Euler(30, 45, 0);
  const float aspect = view->Aspect();
  // Stored before HalfHeight and Distance are used below, as both work from lastAspect.
  lastAspect = aspect > 0.01f ? aspect : DefaultAspect;
  view->SetOrthographicSize(HalfHeight());
  Engine::SceneTransform& transform = Engine::SceneTransform::Ensure(view->GetGameObject());
  transform.SetRotation(rotation);
  transform.SetPosition(focus - rotation.Forward() * Distance());
}

// Meets the ray through a screen point with the horizontal plane through reference. On false, hit
// is left as it was.
bool GroundPilotController::GroundHit(Engine::Vector2 screenPoint, Engine::Vector3 reference,
                                      Engine::Vector3& hit) const {
  if (!view) return false;
  const Engine::Ray ray = view->ScreenPointToRay(screenPoint);
  const std::optional<float> distance = Engine::RaycastPlane(ray, {0, 1, 0}, reference);
  if (!distance) return false;
  hit = ray.At(*distance);
  return true;
}

Engine::Vector2 GroundPilotController::NormalizePoint(Engine::Vector2 point) const {
  const Engine::Rect rect = view ? view->PixelRect() : Engine::Rect{};
  // The anchor is kept as a share of the view, so it still fits after a resize: x 195 in a view
  // 390 wide from 0 is 0.5. The lower limit of 1 avoids dividing by zero.
  return {(point.x - rect.x) / std::max(1.0f, rect.width), (point.y - rect.y) / std::max(1.0f, rect.height)};
}

IColonyOverlay* GroundPilotController::Overlay() {
  if (!hud || !hudComponent) {
    hud = nullptr;
    if (Engine::Runtime::HasCurrent())
      for (Engine::Component* component : Engine::Runtime::Current().Scenes().FindObjectsByType<Engine::Component>())
        if (auto* found = dynamic_cast<IColonyOverlay*>(component)) {
          SetOverlay(found);
          break;
        }
  }
  return hud && hudComponent ? hud : nullptr;
}

bool GroundPilotController::OverlayOwnsInput() {
  if (!gameplay) return false;
  IColonyOverlay* overlay = Overlay();
  return overlay && (overlay->HasOverlay() || overlay->MiniGameActive());
}

bool GroundPilotController::English() {
  IColonyOverlay* overlay = Overlay();
  return overlay && overlay->English();
}

std::string GroundPilotController::CaptionText() {
  const bool english = English();
  if (selected) return selected->DisplayName(english);
  return english ? HintCaptionEn : HintCaption;
}

// The HUD may come after the view, or change its language while the view stays.
void GroundPilotController::RefreshCaption() {
  if (!caption) return;
  std::string text = CaptionText();
  // This runs every frame, so the text is set only when it differs.
  if (caption->GetText() != text) caption->SetText(std::move(text));
}

// An open overlay or mini game claims the whole screen. Otherwise UI is looked for only in
// gameplay and with an event system present.
bool GroundPilotController::OverUi(Engine::Vector2 point) {
  if (OverlayOwnsInput()) return true;
  if (!gameplay || !Engine::UI::EventSystem::Current()) return false;
  return !Engine::UI::EventSystem::RaycastAll(point).empty();
}

void GroundPilotController::EndGestureForViewChange() {
  pressed = false;
  pinching = false;
  if (Engine::PointerInput::Current().PressedTouchCount() > 0) touchSuppressed = true;
  ResetZoomTarget();
}

void GroundPilotController::ClampFocus() {
  // The inner max keeps the bounds in order when a limit pair is reversed; both ends then become
  // its first value.
  focus.x = std::clamp(focus.x, panXLimits.x, std::max(panXLimits.x, panXLimits.y));
  focus.z = std::clamp(focus.z, panZLimits.x, std::max(panZLimits.x, panZLimits.y));
}

void GroundPilotController::Start() {
  if (!gameplay)
    for (const char* name : {"SettlementPanel", "ArenaPanel", "ExplorationPanel"})
      if (Engine::GameObject* panel = GetGameObject().GetScene().FindRoot(name)) panel->SetActive(false);
  ApplyView();
}

void GroundPilotController::OnDisable() {
  pressed = false;
  pinching = false;
  // Update does not run while disabled and could miss the fingers being lifted, so the block is
  // cleared here.
  touchSuppressed = false;
  ResetZoomTarget();
}

void GroundPilotController::Update() {
  const Engine::PointerInput& input = Engine::PointerInput::Current();
  if (OverlayOwnsInput()) {
    pressed = false;
    pinching = false;
    if (input.PressedTouchCount() > 0) touchSuppressed = true;
    ResetZoomTarget();
    return;
  }

  const Engine::Touch* first = nullptr;
  const Engine::Touch* second = nullptr;
  int pressedCount = 0;
  if (input.HasTouchScreen()) {
    for (const Engine::Touch& touch : input.Touches()) {
      if (!touch.IsPressed()) continue;
      ++pressedCount;
      // One finger that lands on UI blocks all fingers, including those already on the ground.
      if (touch.pressedThisFrame && OverUi(touch.position)) touchSuppressed = true;
      if (!first)
        first = &touch;
      else if (!second)
        second = &touch;
    }
  }

  if (touchSuppressed) {
    pressed = false;
    pinching = false;
    ResetZoomTarget();
    // The block ends on the first frame without a finger, but that frame still returns, so the
    // lift is not taken for a tap.
    if (pressedCount == 0) touchSuppressed = false;
    return;
  }

  if (pressedCount >= 2) {
    if (!pinching && (OverUi(first->position) || OverUi(second->position))) {
      pressed = false;
      touchSuppressed = true;
      ResetZoomTarget();
      return;
    }
    const float d = std::sqrt(SquaredDistance(first->position, second->position));
    const Engine::Vector2 m = (first->position + second->position) * 0.5f;
    // A new pair of fingers only sets the anchor and the distance. Comparing with the old pair's
    // distance would make the zoom jump.
    if (!pinching || first->id != pinchFirstId || second->id != pinchSecondId) {
      ResetZoomTarget();
      CaptureZoomAnchor(m);
      pinchFirstId = first->id;
      pinchSecondId = second->id;
    } else if (d > 1 && pinchDistance > 1) {
      // The ratio is taken from frame to frame: fingers going from 100 to 200 apart turn a target
      // of 10 cells into 5.
      targetCells = ClampZoom(pinchDistance * targetCells / d);
      zoomScreenAnchor = NormalizePoint(m);
      zoomPending = true;
    }
    pinchDistance = d;
    pinching = true;
    pressed = false;
    return;
  }

  // After a pinch the remaining finger does nothing until it is lifted too, so it neither pans nor
  // selects.
  if (pinching) {
    if (pressedCount == 0) pinching = false;
    return;
  }

  // The frame of the release counts as well, since Pointer needs it to finish a tap.
  if (const Engine::Touch* primary = input.HasTouchScreen() ? input.PrimaryTouch() : nullptr;
      primary && (primary->pressedThisFrame || primary->IsPressed() || primary->releasedThisFrame)) {
    Pointer(primary->position, primary->pressedThisFrame, primary->IsPressed(), primary->releasedThisFrame);
    return;
  }

  if (!input.HasMouse()) return;
  const Engine::ButtonState left = input.Button(Engine::MouseButton::Left);
  const float scroll = input.Scroll().y;
  if (std::fabs(scroll) > 0.01f && !left.held && !OverUi(input.MousePosition())) {
    // One notch up multiplies the cells by about 0.87, so 10 become 8.7, and the same notch down
    // undoes it. A single frame counts for at most 4 notches.
    const float factor = std::exp(-0.14f * std::clamp(scroll / Engine::PointerInput::WheelUnitsPerNotch, -4.0f, 4.0f));
    // Builds on the target while a zoom is under way, so that quick notches add up.
    const float base = zoomPending ? targetCells : cellsAcross;
    ZoomAround(base * factor, input.MousePosition(), true);
  }
  Pointer(input.MousePosition(), left.pressedThisFrame, left.held, left.releasedThisFrame);
}

void GroundPilotController::Pointer(Engine::Vector2 point, bool began, bool held, bool ended) {
  if (began) {
    if (OverUi(point)) {
      pressed = false;
      return;
    }
    // A press stops a running zoom where it stands, so the ground does not slide under the
    // pointer.
    zoomPending = false;
    pressed = true;
    dragged = false;
    targetCells = cellsAcross;
    start = previous = point;
  } else if (!pressed) {
    return;
  }
  // The limit is 10 pixels, squared: a move of 6 and 8 gives exactly 100 and is still a tap. Once
  // set, dragged stays set until the next press, even if the pointer comes back.
  if (SquaredDistance(start, point) > 100) dragged = true;
  if (held && dragged) {
    Engine::Vector3 from, to;
    if (GroundHit(previous, focus, from) && GroundHit(point, focus, to)) {
      // Both points lie on the same plane, so moving the focus by their difference keeps the
      // grabbed ground under the pointer, as far as the pan limits allow.
      focus += from - to;
      ClampFocus();
      ApplyView();
    }
  }
  previous = point;
  if (ended) {
    pressed = false;
    if (!dragged) SelectAt(point);
  }
}

// A painted building wins over colliders. Among those the nearest visible hit decides alone: if it
// belongs to no building the result is null, even with a building behind it.
GroundPilotBuilding* GroundPilotController::PickAt(Engine::Vector2 screenPoint) const {
  if (GroundPilotBuilding* painted = ColonyIllustratedBuilding187::TryPick(view, screenPoint)) return painted;
  if (!view) return nullptr;
  std::vector<Engine::RaycastHit> hits =
      Engine::Physics::RaycastAll(view->ScreenPointToRay(screenPoint), PickDistance, Engine::Physics::Triggers::Skip);
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Engine::RaycastHit& a, const Engine::RaycastHit& b) { return a.distance < b.distance; });
  for (const Engine::RaycastHit& hit : hits)
    if (ColonyIllustratedBuilding187::IsVisiblePhysicalHit(hit.collider))
      return hit.collider->GetGameObject().GetComponentInParent<GroundPilotBuilding>();
  return nullptr;
}

void GroundPilotController::SelectAt(Engine::Vector2 screenPoint) {
  if (OverUi(screenPoint)) return;
  // The claim hook, when set, is asked before the normal picking; null from it means the tap is
  // not claimed.
  GroundPilotBuilding* picked = tapClaim ? tapClaim(screenPoint) : nullptr;
  if (!picked) picked = PickAt(screenPoint);
  // Switched off before the new one is switched on, because both may be the same building.
  if (selected) selected->SetSelected(false);
  selected = picked;
  if (picked) {
    picked->SetSelected(true);
    if (auto* native = picked->GetComponent<ColonyBuildingPresentation193>()) native->TryPlayTapAnimation(view);
  }
  // Raised after selected is set, so a listener reading SelectedId gets the new one. A tap on
  // empty ground raises it with no id.
  BuildingSelected.Raise(picked ? std::optional<std::string>(picked->TechnicalId()) : std::nullopt);
  RefreshCaption();
}

void GroundPilotController::CaptureZoomAnchor(Engine::Vector2 screenPoint) {
  targetCells = cellsAcross;
  zoomScreenAnchor = NormalizePoint(screenPoint);
  // When the ray misses the ground plane, the zoom holds the focus point instead.
  if (!GroundHit(screenPoint, focus, zoomWorldAnchor)) zoomWorldAnchor = focus;
}

void GroundPilotController::ZoomAround(float cells, Engine::Vector2 screenPoint, bool smooth) {
  if (!view) {
    SetZoom(cells);
    return;
  }
  CaptureZoomAnchor(screenPoint);
  zoomPending = true;
  targetCells = ClampZoom(cells);
  // An infinite time step makes the eased share 1, so the zoom arrives in this one call.
  if (!smooth) AdvanceZoom(INFINITY);
}

void GroundPilotController::AdvanceZoom(double dt) {
  if (!zoomPending || !(dt > 0) || !view) return;
  targetCells = ClampZoom(targetCells);
  // The share covered depends on elapsed time alone, so two short frames together bring the zoom
  // as far as one long frame.
  const double k = std::clamp(1 - std::exp(-dt / ZoomResponseSeconds), 0.0, 1.0);
  const double a = std::log(std::max(2.0f, cellsAcross));
  const double b = std::log(targetCells);
  // Eased on a logarithmic scale, so equal steps look equal: halfway from 16 to 4 cells is 8, not
  // 10.
  const float c = static_cast<float>(std::exp(a + k * (b - a)));
  cellsAcross = std::fabs(c - targetCells) < 0.0001f ? targetCells : c;
  // The camera must have its new size before the anchor is measured; the focus then shifts to
  // bring the anchored ground point back under it.
  ApplyView();
  const Engine::Rect rect = view->PixelRect();
  const Engine::Vector2 anchor{rect.x + rect.width * zoomScreenAnchor.x, rect.y + rect.height * zoomScreenAnchor.y};
  Engine::Vector3 hit;
  if (GroundHit(anchor, zoomWorldAnchor, hit)) {
    focus += zoomWorldAnchor - hit;
    ClampFocus();
    ApplyView();
  }
  // Stays pending through a pinch even at the target size, so that moving both fingers together
  // still drags the ground.
  zoomPending = pinching || cellsAcross != targetCells;
}

void GroundPilotController::LateUpdate() {
  RefreshCaption();
  if (OverlayOwnsInput()) {
    ResetZoomTarget();
    return;
  }
  if (view) {
    const float aspect = view->Aspect() > 0.01f ? view->Aspect() : DefaultAspect;
    // A changed screen shape needs a new half height to keep the same number of cells across.
    if (std::fabs(aspect - lastAspect) > 0.0001f) ApplyView();
  }
  AdvanceZoom(GetRuntime().Time().UnscaledDeltaTime());
}

}  // namespace QuarnHalvane::ColonyScene
