/*
 * Holds the centre and zoom of a pannable world map, turns pointer, touch and wheel events into
 * changes of them, and converts between world cells and the view's local units. Focus, dragging
 * and the zoom step end in CommitView, which clamps the centre, moves the stage's camera, marks
 * the mesh dirty and tells listeners. Pinches and smooth wheel zooms only set a target and an
 * anchor, and Update eases the zoom towards them frame by frame. With the frontier flag set,
 * conversions go through the stage held by a child layer, with flat formulas as the fallback for
 * points. Without it the same flat formulas feed PaintClassic, which draws the whole map as one
 * mesh.
 */
#include "ui/screens/world/world_atlas_graphic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/ui_builder.h"
#include "ui/screens/world/world_atlas_labels.h"
#include "ui/screens/world/world_atlas_scene.h"
#include "ui/screens/world/world_atlas_symbols.h"
#include "ui/screens/world/world_map_presentation.h"
#include "ui/screens/world/world_march_arrows.h"
#include "ui/screens/world/world_march_presentation.h"
#include "ui/screens/world/world_march_queue.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;
using Engine::UI::PointerEventData;
using Engine::UI::VertexHelper;

using namespace std::string_view_literals;

namespace {

// Thresholds compared with this are squares too: 25 stands for a distance of 5, and 0.000004 for
// 0.002.
float SquaredLength(Vector2 v) { return v.x * v.x + v.y * v.y; }

// The mesh's shapes, in the view's local units.
struct Painter {
  VertexHelper& out;

  // Returns the index the new vertex gets. The shapes keep only their first index and count on
  // from it, which holds as long as nothing else adds vertices in between.
  uint32_t Vertex(Vector2 at, Color color) {
    const auto index = static_cast<uint32_t>(out.VertexCount());
    out.AddVert({at, color, {0, 0}});
    return index;
  }
  void Triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    const uint32_t first = Vertex(a, color);
    Vertex(b, color);
    Vertex(c, color);
    out.AddTriangle(first, first + 1, first + 2);
  }
  // Two triangles (a, (a.x, b.y), b) and (a, b, (b.x, a.y)).
  void Quad(Vector2 a, Vector2 b, Color color) {
    const uint32_t first = Vertex(a, color);
    Vertex({a.x, b.y}, color);
    Vertex(b, color);
    Vertex({b.x, a.y}, color);
    out.AddTriangle(first, first + 1, first + 2);
    out.AddTriangle(first, first + 2, first + 3);
  }
  // r runs from the middle to each corner, so the shape is 2r wide and 2r high.
  void Diamond(Vector2 p, float r, Color color) {
    const uint32_t first = Vertex({p.x - r, p.y}, color);
    Vertex({p.x, p.y + r}, color);
    Vertex({p.x + r, p.y}, color);
    Vertex({p.x, p.y - r}, color);
    out.AddTriangle(first, first + 1, first + 2);
    out.AddTriangle(first, first + 2, first + 3);
  }
  // The normal is the direction turned a quarter and scaled to half the width. From (0, 0) to (10,
  // 0) with width 2 it is (0, 10) * 0.1 = (0, 1), so the strip spans y from -1 to 1. A line of no
  // length returns before the division by length.
  void Line(Vector2 a, Vector2 b, float width, Color color) {
    const Vector2 along = b - a;
    const float length = std::sqrt(SquaredLength(along));
    if (length <= 0) return;
    const Vector2 normal = Vector2{-along.y, along.x} * (width / 2 / length);
    const uint32_t first = Vertex(a + normal, color);
    Vertex(b + normal, color);
    Vertex(b - normal, color);
    Vertex(a - normal, color);
    out.AddTriangle(first, first + 1, first + 2);
    out.AddTriangle(first, first + 2, first + 3);
  }
};

constexpr Color Background{0.085f, 0.13f, 0.16f, 1};
constexpr Color DecorationShadow{0.22f, 0.27f, 0.24f, 0.5f};
constexpr Color DecorationPeak{0.57f, 0.57f, 0.49f, 1};
constexpr Color DecorationStone{0.38f, 0.25f, 0.45f, 0.85f};
constexpr Color GridColour{0.90f, 0.84f, 0.66f, 0.18f};
constexpr Color OutlineColour{0.94f, 0.80f, 0.46f, 0.50f};
constexpr Color WaterColour{0.23f, 0.57f, 0.65f, 0.8f};
constexpr Color SiteColour{0.8f, 0.82f, 0.68f, 0.65f};
constexpr Color MarkerShadow{0.07f, 0.12f, 0.15f, 0.85f};
constexpr Color BasePlate{0.14f, 0.22f, 0.28f, 1};
constexpr Color SelectionColour{1, 0.8f, 0.3f, 1};
constexpr int DecorationCount = 380;

struct Band {
  float from;
  Color color;
};
// Nested squares, each inset by its from on every side: 125 covers 125 to 875, and 375 covers 375
// to 625. They are painted in this order over one another, so from must ascend or a larger square
// would cover the smaller ones.
constexpr Band Bands[] = {{0, {0.35f, 0.40f, 0.34f, 1}},
                          {125, {0.39f, 0.43f, 0.33f, 1}},
                          {250, {0.43f, 0.43f, 0.33f, 1}},
                          {375, {0.48f, 0.44f, 0.34f, 1}}};

// Hidden at the classic map's widest zooms, where they would only crowd it.
bool HiddenAtZoom(const std::string& kind, float zoom) {
  // Both the paint loop and the click search ask this, so a marker left out for its kind cannot be
  // picked either. Frontier zooms start at 6, where neither case applies.
  return (kind == "site"sv && zoom < 3) || (kind == "npc"sv && zoom < 2);
}

// The distance from the middle to a corner in local units, before the zoom-dependent growth. Kinds
// not listed get 3.
float MarkerSize(const std::string& kind) {
  if (kind == "centre"sv) return 10;
  if (kind == "home"sv) return 8;
  if (kind == "fortress"sv) return 6;
  if (kind == "resource"sv) return 4;
  return 3;
}

}  // namespace

Vector2 WorldAtlasGraphic::Marker::PresentedPosition() const { return March ? March->Position() : Position; }

void WorldAtlasGraphic::SetFrontierPresentation(bool value) {
  if (frontier == value) return;
  frontier = value;
  // The layers belong to the frontier: the classic map draws everything in its own mesh.
  for (const Engine::Handle<Engine::GameObject>& layer : layers)
    if (Engine::GameObject* object = layer.Get()) object->SetActive(value);
  // The two presentations have different ranges, so the zoom is brought into the new one: a
  // classic zoom of 2 becomes 6, and a frontier zoom of 30 becomes 28.
  zoom = ClampZoom(zoom);
  targetZoom = zoom;
  MarkMeshDirty();
}

Rect WorldAtlasGraphic::ViewRect() const {
  const Engine::UI::RectTransform* rect = GetRectTransform();
  return rect ? rect->Rect() : Rect();
}

// At zoom 1 the world fits the shorter side. A view of 800 by 600 gives 600 / 1000 = 0.6 units per
// cell, and zoom 5 gives 3.
float WorldAtlasGraphic::MapScale() const {
  const Rect rect = ViewRect();
  return zoom * std::min(rect.width, rect.height) / WorldSize;
}

Rect WorldAtlasGraphic::VisibleMapRect() const { return NavigationRect ? NavigationRect() : ViewRect(); }

// The handle stays set after a switch back to classic, so it is the frontier test that gives null
// there.
WorldAtlasScene* WorldAtlasGraphic::Scene() const { return frontier ? scene.Get() : nullptr; }

WorldAtlasSymbols* WorldAtlasGraphic::Symbols() const { return frontier ? symbols.Get() : nullptr; }

WorldAtlasScene* WorldAtlasGraphic::ReadyScene() const {
  WorldAtlasScene* stage = Scene();
  return stage && stage->Ready() ? stage : nullptr;
}

void WorldAtlasGraphic::SyncScene() const {
  if (WorldAtlasScene* stage = Scene()) stage->SyncCamera201();
}

// World y runs down and local y runs up, so the y difference is taken the other way round. With
// the centre at (500, 500) and a classic scale of 0.6, the cell (600, 400) lands 60 right of and
// 60 above the middle of the rect.
Vector2 WorldAtlasGraphic::MapPoint(float x, float y) const {
  if (const WorldAtlasScene* stage = ReadyScene()) return stage->Project({x, y});
  const Rect rect = ViewRect();
  const float s = MapScale();
  return {rect.x + rect.width / 2 + (x - centre.x) * s, rect.y + rect.height / 2 + (centre.y - y) * Pitch() * s};
}

Vector2 WorldAtlasGraphic::MarkerPoint(const Marker& marker) const {
  const WorldAtlasScene* stage = ReadyScene();
  const Vector2 at = stage ? stage->DisplayPosition(marker) : marker.PresentedPosition();
  return MapPoint(at.x, at.y);
}

// Undoes the scaling of MapPoint for a distance: at a classic scale of 0.6, (60, 60) gives (100,
// -100) cells. The floor of 0.001 keeps a collapsed view from dividing by zero. An existing stage
// is asked even before it is ready.
Vector2 WorldAtlasGraphic::GroundDelta(Vector2 uiDelta) const {
  if (const WorldAtlasScene* stage = Scene()) return stage->PanDelta(uiDelta);
  const float s = std::max(MapScale(), 0.001f);
  return {uiDelta.x / s, -uiDelta.y / Pitch() / s};
}

Vector2 WorldAtlasGraphic::GroundPoint(Vector2 uiPoint) const {
  if (WorldAtlasScene* stage = ReadyScene()) return stage->GroundPoint201(uiPoint);
  return centre + GroundDelta(uiPoint - ViewRect().Center());
}

// Takes the smallest box around all four converted corners, because the y flip alone already swaps
// top and bottom. Offsets are measured from the middle of the full rect, where the centre sits, so
// a visible part that lies off to one side gives a lopsided box.
Rect WorldAtlasGraphic::FootprintAroundCentre() const {
  const Rect visible = VisibleMapRect();
  const Vector2 middle = ViewRect().Center();
  const Vector2 corners[] = {
      visible.Min(), {visible.XMin(), visible.YMax()}, visible.Max(), {visible.XMax(), visible.YMin()}};
  Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (Vector2 corner : corners) {
    const Vector2 offset = GroundDelta(corner - middle);
    low = {std::min(low.x, offset.x), std::min(low.y, offset.y)};
    high = {std::max(high.x, offset.x), std::max(high.y, offset.y)};
  }
  return Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

Rect WorldAtlasGraphic::GroundFootprint() const {
  const Rect around = FootprintAroundCentre();
  return {around.Position() + centre, around.Size()};
}

std::optional<Vector2> WorldAtlasGraphic::LocalPoint(Vector2 screenPoint) const {
  const Engine::UI::RectTransform* rect = GetRectTransform();
  if (!rect) return std::nullopt;
  return rect->ScreenToLocalPoint(screenPoint);
}

float WorldAtlasGraphic::ClampZoom(float value) const {
  // NaN would pass through std::clamp unchanged, since every comparison with it is false, and
  // would then spoil each later conversion.
  if (!std::isfinite(value)) value = zoom;
  return frontier ? std::clamp(value, FrontierMinZoom, FrontierMaxZoom)
                  : std::clamp(value, ClassicMinZoom, ClassicMaxZoom);
}

void WorldAtlasGraphic::ClampCentre() {
  const Rect rect = ViewRect();
  // A view without a usable size has no meaningful bounds, so the centre is left as it is until
  // there is one.
  if (rect.width < 1 || rect.height < 1) return;
  if (frontier) {
    // The footprint relative to the centre, so that a far-off centre loses no precision.
    const Rect around = FootprintAroundCentre();
    // Solves for the centres at which the footprint passes the world's border by at most r. With m
    // = -50, e = 100 and r = 10, the centre may run from 50 - 10 = 40 to -50 + 1000 + 10 = 960.
    for (int axis = 0; axis < 2; ++axis) {
      const float m = around.Min()[axis];
      const float e = around.Size()[axis];
      const float r = WorldMapPresentation::BorderReveal(e);
      const float low = -m - r;
      const float high = -(m + e) + WorldSize + r;
      centre[axis] = std::max(low, std::min(high, centre[axis]));  // the lower bound wins a crossing
    }
    return;
  }
  const float s = std::max(MapScale(), 0.001f);
  for (int axis = 0; axis < 2; ++axis) {
    // Capping half at 500 keeps the bounds from crossing. At zoom 1 in a view of 800 by 600, half
    // the width is 667 cells, so x is pinned to 500; at zoom 2 it is 333, and x may run from 333
    // to 667.
    const float half = std::min(rect.Size()[axis] / s / 2, WorldSize / 2);
    centre[axis] = std::clamp(centre[axis], half, WorldSize - half);
  }
}

void WorldAtlasGraphic::MarkMeshDirty() {
  SetVerticesDirty();
  // Moves with every call, so a reader of PresentationRevision can notice a change by comparing
  // numbers.
  ++presentationRevision;
}

// The order matters: the centre is clamped before the camera takes it over, and listeners run last
// so that they read the settled view.
void WorldAtlasGraphic::CommitView() {
  ClampCentre();
  SyncScene();
  MarkMeshDirty();
  if (ViewChanged) ViewChanged();
}

void WorldAtlasGraphic::ClearPinch() {
  pinchDistance = 0;
  // -1 means that no pair is being followed; ReadPinch and AdvanceZoom test for it.
  pinchFirst = -1;
  pinchSecond = -1;
}

// Clearing pointerActive stops OnDrag, and either of the other two flags makes OnPointerClick
// ignore the release. The next accepted OnPointerDown resets all three.
void WorldAtlasGraphic::CancelPointer() {
  suppressTouchClick = true;
  dragged = true;
  pointerActive = false;
}

void WorldAtlasGraphic::EndGestureForViewChange() {
  ClearPinch();
  CancelPointer();
  zoomPending = false;
  targetZoom = ClampZoom(zoom);
  const Engine::PointerInput& input = Engine::PointerInput::Current();
  // Only what is held right now gets blocked. Update lifts the mouse block on release, and the
  // finger block goes once no finger is pressed, so a gesture cut short here cannot carry on
  // halfway.
  if (input.PressedTouchCount() > 0) pinchBlocked = true;
  if (input.HasMouse() && input.Button(Engine::MouseButton::Left).held) mouseBlocked = true;
}

bool WorldAtlasGraphic::Blocked() const { return InputBlocked && InputBlocked(); }

void WorldAtlasGraphic::Focus(float x, float y, float zoomValue) {
  EndGestureForViewChange();
  if (std::isfinite(x)) centre.x = x;
  if (std::isfinite(y)) centre.y = y;
  zoom = ClampZoom(zoomValue);
  targetZoom = zoom;
  CommitView();
}

void WorldAtlasGraphic::ChangeZoom(float factor) { Focus(centre.x, centre.y, zoom * factor); }

// Stores one place twice: as a fraction of the rect and as the ground under it. The fraction
// outlasts a resize: with the rect starting at -400 and 800 wide, a local x of 200 is 0.75. A
// point that cannot be converted falls back to the middle.
void WorldAtlasGraphic::CaptureZoomAnchor(Vector2 screenPoint) {
  const Rect rect = ViewRect();
  const Vector2 local = LocalPoint(screenPoint).value_or(rect.Center());
  zoomUiAnchor = {(local.x - rect.x) / std::max(rect.width, 1.0f), (local.y - rect.y) / std::max(rect.height, 1.0f)};
  zoomWorldAnchor = GroundPoint(local);
  targetZoom = ClampZoom(zoom);
}

void WorldAtlasGraphic::ZoomAround(float zoomValue, Vector2 screenPoint, bool smooth) {
  // Must come before the target is set, since capturing resets targetZoom to the current zoom.
  CaptureZoomAnchor(screenPoint);
  zoomPending = true;
  targetZoom = ClampZoom(zoomValue);
  // An infinite step makes the eased share exactly 1, so the zoom arrives within this call.
  if (!smooth) AdvanceZoom(std::numeric_limits<double>::infinity());
}

void WorldAtlasGraphic::StopZoom() {
  zoomPending = false;
  targetZoom = ClampZoom(zoom);
}

void WorldAtlasGraphic::AdvanceZoom(double dt) {
  // Written as a negation so that a NaN step is turned away together with zero and negative ones.
  if (!(dt > 0) || !zoomPending) return;
  targetZoom = ClampZoom(targetZoom);
  // The share of the remaining way covered in dt: about 0.63 after 0.065 seconds. Two half steps
  // cover as much as one whole step, so the easing does not depend on the frame rate. It runs on
  // logarithms, so half the way from 2 to 8 is 4, not 5.
  const float a = static_cast<float>(std::clamp(1.0 - std::exp(-dt / ZoomResponseSeconds), 0.0, 1.0));
  const float z = std::max(zoom, 0.001f);
  zoom = std::exp(std::log(z) + a * (std::log(targetZoom) - std::log(z)));
  // An exponential approach never quite arrives; without the snap, the exact comparison at the end
  // could keep the zoom pending.
  if (std::abs(zoom - targetZoom) < 0.0001f) zoom = targetZoom;

  const Rect rect = ViewRect();
  const Vector2 anchorAt = rect.Min() + Vector2::Scale(rect.Size(), zoomUiAnchor);
  // The new zoom has shifted the anchored ground, so the centre moves by the distance between
  // where that ground lands and where it belongs. The flat formulas need one correction; further
  // passes serve the stage's projection and a centre that the clamp has moved. The camera is
  // synced first in each pass because MapPoint may project through it.
  for (int pass = 0; pass < 5; ++pass) {
    SyncScene();
    const Vector2 off = MapPoint(zoomWorldAnchor.x, zoomWorldAnchor.y) - anchorAt;
    if (SquaredLength(off) < 0.000004f) break;
    centre += GroundDelta(off);
    ClampCentre();
  }
  CommitView();
  // Held by the centre clamp: the ground under the anchor is the one to keep from now on.
  if (SquaredLength(MapPoint(zoomWorldAnchor.x, zoomWorldAnchor.y) - anchorAt) > 0.01f)
    zoomWorldAnchor = GroundPoint(anchorAt);
  // Stays pending while a pair of fingers is followed, so the ground keeps to them even once the
  // zoom has reached its target.
  zoomPending = pinchFirst >= 0 || zoom != targetZoom;
}

bool WorldAtlasGraphic::TouchIsOnMap(Vector2 screenPoint) const {
  if (!Engine::UI::EventSystem::Current()) return false;
  const std::vector<Engine::UI::RaycastResult> hits = Engine::UI::EventSystem::RaycastAll(screenPoint);
  // Only the view's own object counts, so a frontmost hit on a child layer is not on the map. No
  // event system and no hit both give false.
  return !hits.empty() && hits.front().gameObject == &GetGameObject();
}

void WorldAtlasGraphic::OnDisable() {
  EndGestureForViewChange();
  Graphic::OnDisable();
}

void WorldAtlasGraphic::OnApplicationFocus(bool focused) {
  if (!focused) EndGestureForViewChange();
}

// Update calls this on each unblocked frontier frame, and it returns at once when the layers
// exist. Without a rect transform it makes nothing and is tried again on the next frame.
void WorldAtlasGraphic::CreateLayers() {
  if (!layers.empty()) return;
  Engine::UI::RectTransform* own = GetRectTransform();
  if (!own) return;
  for (const char* name : FrontierLayers) {
    Engine::UI::RectTransform& rect = UiBuilder::Create(name, *own);
    UiBuilder::Stretch(rect, 0);
    layers.emplace_back(&rect.GetGameObject());
    Engine::GameObject& layer = rect.GetGameObject();
    const std::string_view named = name;
    if (named == "World3D"sv) {
      WorldAtlasScene* stage = layer.AddComponent<WorldAtlasScene>();
      stage->SetView(this);
      scene = stage;
    } else if (named == "WorldMarchArrows"sv) {
      layer.AddComponent<WorldMarchArrows>()->SetView(this);
    } else if (named == "WorldSymbols"sv) {
      WorldAtlasSymbols* shown = layer.AddComponent<WorldAtlasSymbols>();
      shown->SetView(this);
      symbols = shown;
    } else if (named == "WorldLabels"sv) {
      layer.AddComponent<WorldAtlasLabels>()->SetView(this);
    } else if (named == "WorldMarchQueue"sv) {
      layer.AddComponent<WorldMarchQueue>()->SetView(this);
    }
  }
}

void WorldAtlasGraphic::Update() {
  Graphic::Update();
  const Engine::PointerInput& input = Engine::PointerInput::Current();
  if (Blocked()) {
    EndGestureForViewChange();
    return;
  }
  const Engine::ButtonState mouse = input.Button(Engine::MouseButton::Left);
  // A press that starts on other UI ends the gesture, which blocks the held button, so moving onto
  // the map with it still down does not begin a pan.
  if (frontier && input.HasMouse() && mouse.pressedThisFrame && !TouchIsOnMap(input.MousePosition()))
    EndGestureForViewChange();
  if (!input.HasMouse() || !mouse.held) mouseBlocked = false;
  // The frontier's pinch reading frees a blocked finger gesture; the classic map reads no
  // pinch, so it frees it here once every finger is up.
  if (!frontier && input.PressedTouchCount() == 0) pinchBlocked = false;
  if (frontier) {
    CreateLayers();
    const Vector2 size = ViewRect().Size();
    // A new size changes the scale and the bounds although centre and zoom stay put, so the view
    // is committed again through Focus. That also ends a gesture in progress.
    if (SquaredLength(size - lastRectSize) >= 1e-10f) {
      lastRectSize = size;
      Focus(centre.x, centre.y, zoom);
    }
    ReadPinch();
  }
  // Runs after ReadPinch so that this frame's fingers move the view in the same frame.
  AdvanceZoom(GetRuntime().Time().UnscaledDeltaTime());
}

void WorldAtlasGraphic::ReadPinch() {
  const Engine::PointerInput& input = Engine::PointerInput::Current();
  const Engine::Touch* pair[2] = {nullptr, nullptr};
  int pressed = 0;
  // Keeps the first two pressed fingers but counts them all, so a third one does not end the
  // pinch.
  for (const Engine::Touch& touch : input.Touches()) {
    if (!touch.IsPressed()) continue;
    if (pressed < 2) pair[pressed] = &touch;
    ++pressed;
  }
  // One new finger landing outside the map blocks the whole gesture, including fingers already on
  // the map, until all are up.
  for (const Engine::Touch& touch : input.Touches())
    if (touch.pressedThisFrame && !TouchIsOnMap(touch.position)) pinchBlocked = true;

  if (pinchBlocked) {
    zoomPending = false;
    CancelPointer();
    ClearPinch();
    targetZoom = ClampZoom(zoom);
    if (pressed == 0) pinchBlocked = false;
    return;
  }
  if (pressed < 2) {
    // When one finger of a pinch lifts, the other must neither go on as a drag nor end as a click.
    if (pinchFirst >= 0) CancelPointer();
    ClearPinch();
    return;
  }
  CancelPointer();
  if (!TouchIsOnMap(pair[0]->position) || !TouchIsOnMap(pair[1]->position)) {
    zoomPending = false;
    pinchBlocked = true;
    targetZoom = ClampZoom(zoom);
    return;
  }
  const float d = std::sqrt(SquaredLength(pair[0]->position - pair[1]->position));
  const Vector2 middle = (pair[0]->position + pair[1]->position) / 2;
  // A changed pair, even the same two fingers in another order, starts afresh: the anchor is
  // captured anew and only the distance is stored, so the view does not jump by comparing
  // different fingers.
  if (pair[0]->id != pinchFirst || pair[1]->id != pinchSecond) {
    zoomPending = false;
    targetZoom = ClampZoom(zoom);
    CaptureZoomAnchor(middle);
    pinchFirst = pair[0]->id;
    pinchSecond = pair[1]->id;
  } else if (d > 1 && pinchDistance > 1) {
    // Scales the target and not the shown zoom, which lags behind because of the easing. Fingers
    // going from 100 to 110 apart take a target of 10 to 11. Distances of 1 or less are skipped,
    // as the ratio would be wild or divide by zero.
    targetZoom = ClampZoom(d * targetZoom / pinchDistance);
    const Rect rect = ViewRect();
    const Vector2 local = LocalPoint(middle).value_or(rect.Center());
    // Only the place in the view follows the fingers while the ground anchor stays, so moving both
    // fingers together pans the map.
    zoomUiAnchor = {(local.x - rect.x) / std::max(rect.width, 1.0f), (local.y - rect.y) / std::max(rect.height, 1.0f)};
    zoomPending = true;
  }
  pinchDistance = d;
}

void WorldAtlasGraphic::OnPointerDown(PointerEventData& data) {
  // A refused press also suppresses its click, or the release would still select something.
  if (Blocked() || mouseBlocked || pinchBlocked || Engine::PointerInput::Current().PressedTouchCount() > 1) {
    pointerActive = false;
    suppressTouchClick = true;
    return;
  }
  zoomPending = false;
  pointerActive = true;
  targetZoom = ClampZoom(zoom);
  dragStart = data.position;
  dragged = false;
  suppressTouchClick = false;
}

void WorldAtlasGraphic::OnBeginDrag(PointerEventData&) { dragged = true; }

// dragged stays set, so a click raised by the same release is still ignored.
void WorldAtlasGraphic::OnEndDrag(PointerEventData&) { pointerActive = false; }

void WorldAtlasGraphic::OnDrag(PointerEventData& data) {
  if (!pointerActive || Engine::PointerInput::Current().PressedTouchCount() >= 2 || suppressTouchClick ||
      pinchBlocked || mouseBlocked || Blocked()) {
    dragged = true;
    return;
  }
  if (frontier && !TouchIsOnMap(data.position)) {
    EndGestureForViewChange();
    return;
  }
  if (SquaredLength(data.position - dragStart) > 25) dragged = true;
  const Engine::UI::Canvas* canvas = GetCanvas();
  const float factor = canvas ? std::max(canvas->ScaleFactor(), 0.01f) : 1.0f;
  // The centre moves against the finger so that the ground goes with it. Dividing by the canvas
  // scale turns screen distances into local units: 30 to the right at a scale of 1.5 gives -20.
  const Vector2 u = -(data.delta / factor);
  zoomPending = false;
  targetZoom = ClampZoom(zoom);
  if (WorldAtlasScene* stage = ReadyScene()) {
    // The pan conversion is exact on level ground; the camera rides the swell under the
    // centre, so the ground the finger held is then brought back under it.
    const std::optional<Vector2> finger = LocalPoint(data.position);
    const std::optional<Vector2> before = LocalPoint(data.position - data.delta);
    // Has to be read before the centre moves, as afterwards other ground lies under the old place
    // of the finger.
    const Vector2 held = before ? stage->GroundPoint201(*before) : centre;
    centre += stage->PanDelta(u);
    for (int pass = 0; finger && before && pass < 3; ++pass) {
      const Vector2 off = held - stage->GroundPoint201(*finger);
      if (SquaredLength(off) < 1e-8f) break;
      centre += off;
    }
  } else if (const WorldAtlasScene* flat = Scene()) {
    centre += flat->PanDelta(u);
  } else {
    const float s = std::max(MapScale(), 0.01f);
    centre += Vector2{u.x / s, -u.y / s};
  }
  CommitView();
}

void WorldAtlasGraphic::OnScroll(PointerEventData& data) {
  const Engine::PointerInput& input = Engine::PointerInput::Current();
  if (Blocked() || pinchBlocked || mouseBlocked || input.PressedTouchCount() > 0 ||
      (input.HasMouse() && input.Button(Engine::MouseButton::Left).held) || std::abs(data.scrollDelta.y) < 0.001f ||
      (frontier && !TouchIsOnMap(data.position)))
    return;
  const Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current();
  const float notch = events ? std::max(events->ScrollPerNotch(), 0.001f) : 1.0f;
  const float n = std::clamp(data.scrollDelta.y / notch, -4.0f, 4.0f);
  // Builds on the pending target, so quick notches add up instead of restarting from a zoom that
  // is still easing.
  const float from = zoomPending ? targetZoom : zoom;
  // Each notch multiplies the zoom by about 1.15, so one up and one down cancel out. The limit of
  // four notches per event allows about 1.75 at once.
  ZoomAround(from * std::exp(0.14f * n), data.position, true);
}

void WorldAtlasGraphic::OnPointerClick(PointerEventData& data) {
  if (dragged || suppressTouchClick || pinchBlocked || mouseBlocked || Blocked() ||
      (frontier && !TouchIsOnMap(data.position)))
    return;
  const std::optional<Vector2> local = LocalPoint(data.position);
  if (!local) return;
  const Vector2 p = *local;
  // The far-off symbols lie over the stage, so they answer first.
  if (const WorldAtlasSymbols* shown = Symbols()) {
    if (MarkerRef hit = shown->Hit(p)) {
      Highlighted = hit;
      MarkMeshDirty();
      if (Selected) Selected(hit);
      return;
    }
  }
  if (const WorldAtlasScene* stage = frontier ? ReadyScene() : nullptr) {
    if (MarkerRef hit = stage->Hit(p)) {
      Highlighted = hit;
      MarkMeshDirty();
      if (Selected) Selected(hit);
      return;
    }
  }
  MarkerRef best;
  // The squared reach of a click: markers 24 local units away or farther are not picked.
  float bestDistance = 24 * 24;
  for (const MarkerRef& marker : Markers) {
    if (!marker || !Visible(*marker) || marker->Kind == "water"sv || HiddenAtZoom(marker->Kind, zoom)) continue;
    const float distance = SquaredLength(MarkerPoint(*marker) - p);
    if (distance < bestDistance) {  // strictly nearer: a tie keeps the earlier marker
      bestDistance = distance;
      best = marker;
    }
  }
  if (best) {
    Highlighted = best;
    MarkMeshDirty();
    if (Selected) Selected(best);
    return;
  }
  if (EmptySelected) EmptySelected();
  // A click on empty ground zooms in to 8 around that spot. As 8 is above the limit of 7, the next
  // such click leaves the view alone. On the frontier this concerns only zooms from 6 up to 7.
  if (zoom < 7) {
    const Rect rect = ViewRect();
    const Vector2 middle = rect.Center();
    if (const WorldAtlasScene* stage = Scene()) {
      const Vector2 at = centre + stage->PanDelta(p - middle);
      Focus(at.x, at.y, 8);
      return;
    }
    const float s = std::max(MapScale(), 0.001f);
    Focus(centre.x + (p.x - middle.x) / s, centre.y + (middle.y - p.y) / s, 8);
  }
}

bool WorldAtlasGraphic::Visible(const Marker& marker) const {
  const std::string& kind = marker.Kind;
  // On the frontier, sites need both the "site" filter and a zoom of at least 7, so "all" does not
  // show them.
  if (frontier && (kind == "site"sv || kind == "hq-site"sv) && (zoom < 7 || Filter != "site"sv)) return false;
  // "site" takes in hq-site, and "facility" takes in node and signal. The home and centre kinds
  // pass every filter.
  return Filter == "all"sv || kind == Filter || (Filter == "site"sv && kind == "hq-site"sv) ||
         (Filter == "facility"sv && (kind == "node"sv || kind == "signal"sv)) || kind == "home"sv || kind == "centre"sv;
}

void WorldAtlasGraphic::RefreshSelection208() {
  if (!Highlighted) return;
  // Compares records, not tags: a rebuilt list holds new records, so the old selection is not
  // found even if the same thing is still there.
  if (std::find(Markers.begin(), Markers.end(), Highlighted) != Markers.end()) return;
  // Keeps the old record alive for the search, since the list no longer holds it and Highlighted
  // is cleared next. An untagged record, or one without a match, leaves nothing selected, and
  // Selected is not raised.
  const MarkerRef old = Highlighted;
  Highlighted = nullptr;
  if (!old->Tag.empty()) {
    for (const MarkerRef& marker : Markers)
      if (marker && marker->Tag == old->Tag && marker->Kind == old->Kind) {
        Highlighted = marker;
        break;
      }
  }
  MarkMeshDirty();
}

void WorldAtlasGraphic::OnPopulateMesh(VertexHelper& vertices) {
  vertices.Clear();
  if (!frontier) PaintClassic(vertices);
}

// Everything goes into one mesh, and later shapes cover earlier ones, so the order of the steps is
// the drawing order. The centre is clamped here too because Update reacts to a resize only on the
// frontier.
void WorldAtlasGraphic::PaintClassic(VertexHelper& vertices) {
  ClampCentre();
  const Rect rect = ViewRect();
  const float scale = MapScale();
  Painter paint{vertices};
  // MapPoint with the rect read once: the marker loop projects thousands of points.
  const Vector2 middle = rect.Center();
  const float rise = Pitch() * scale;
  const auto project = [&](float x, float y) {
    return Vector2{middle.x + (x - centre.x) * scale, middle.y + (centre.y - y) * rise};
  };

  paint.Quad(rect.Min(), rect.Max(), Background);
  for (const Band& band : Bands)
    paint.Quad(project(band.from, band.from), project(WorldSize - band.from, WorldSize - band.from), band.color);

  // Spreads the decorations by arithmetic on the index, so they stay in place on every repaint.
  // Coordinates run from 3 to 996: index 0 gives (40, 74) and index 1 gives (237, 427). As 197 and
  // 994 share no factor, no two have the same x.
  for (int i = 0; i < DecorationCount; ++i) {
    const Vector2 at =
        project(static_cast<float>((197 * i + 37) % 994 + 3), static_cast<float>((353 * i + 71) % 994 + 3));
    if (!rect.Contains(at)) continue;
    const bool peak = i % 5 == 0;
    const float s = std::max(1.0f, (peak ? 5.0f : 2.0f) * scale);
    paint.Diamond({at.x + 0.4f * s, at.y - 0.25f * s}, 1.4f * s, DecorationShadow);
    if (peak)
      paint.Triangle({at.x - s, at.y - 0.4f * s}, {at.x, at.y + s}, {at.x + s, at.y - 0.4f * s}, DecorationPeak);
    else
      paint.Diamond(at, s, DecorationStone);
  }

  // Steps of 125 are exact in float, so the loop does reach 1000 and draws nine lines each way.
  for (float v = 0; v <= WorldSize; v += 125) {
    paint.Line(project(v, 0), project(v, WorldSize), 0.5f, GridColour);
    paint.Line(project(0, v), project(WorldSize, v), 0.5f, GridColour);
  }
  // The same insets as the bands, so each outline runs along the edge of its square.
  for (float v : {0.0f, 125.0f, 250.0f, 375.0f}) {
    const float width = v == 0 ? 1.6f : 1.0f;
    const Vector2 a = project(v, v);
    const Vector2 b = project(WorldSize - v, WorldSize - v);
    paint.Line(a, {b.x, a.y}, width, OutlineColour);
    paint.Line({b.x, a.y}, b, width, OutlineColour);
    paint.Line(b, {a.x, b.y}, width, OutlineColour);
    paint.Line({a.x, b.y}, a, width, OutlineColour);
  }

  // Markers keep their base size up to zoom 2, are 1.5 times as large at zoom 3 and stop growing
  // at 1.7 from zoom 3.4.
  const float grow = std::clamp(zoom * 0.5f, 1.0f, 1.7f);
  for (const MarkerRef& marker : Markers) {
    if (!marker || !Visible(*marker) || HiddenAtZoom(marker->Kind, zoom)) continue;
    const Vector2 at = project(marker->PresentedPosition().x, marker->PresentedPosition().y);
    if (!rect.Contains(at)) continue;
    const std::string& kind = marker->Kind;
    const float b = MarkerSize(kind) * grow;
    if (kind == "water"sv) {
      paint.Diamond(at, 1.4f * b, WaterColour);
      continue;
    }
    if (kind == "site"sv) {
      paint.Quad({at.x - 1.5f, at.y - 1.5f}, {at.x + 1.5f, at.y + 1.5f}, SiteColour);
      continue;
    }
    paint.Diamond({at.x, at.y - 1}, b + 1.3f, MarkerShadow);
    if (kind == "npc"sv)
      paint.Triangle({at.x - b, at.y - b}, {at.x, at.y + b}, {at.x + b, at.y - b}, marker->Color);
    else
      paint.Diamond(at, b, marker->Color);
    if (kind == "home"sv || kind == "centre"sv || kind == "fortress"sv) {
      paint.Quad({at.x - 0.45f * b, at.y - 0.5f * b}, {at.x + 0.45f * b, at.y + 0.5f * b}, BasePlate);
      paint.Line({at.x, at.y - 0.2f * b}, {at.x, at.y + 0.8f * b}, 1.5f, marker->Color);
    }
  }

  if (Highlighted) {
    const Vector2 at = MarkerPoint(*Highlighted);
    // The mark grows with the footprint but never falls below 14: 8 cells at a scale of 3 give
    // 14.4, while smaller scales stay at 14. The two lines form a V just below the marker.
    const float r = std::max(14.0f, scale * Highlighted->WorldSize * 0.6f);
    const Vector2 tip{at.x, at.y - 0.7f * r};
    paint.Line({at.x - r, at.y - 0.35f * r}, tip, 2, SelectionColour);
    paint.Line(tip, {at.x + r, at.y - 0.35f * r}, 2, SelectionColour);
  }
}

}  // namespace QuarnHalvane::UI
