#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic.h"
#include "ui/screens/world/world_marker_relation_177.h"

namespace Engine {
class GameObject;
}

namespace QuarnHalvane::UI {

class WorldAtlasScene;
class WorldAtlasSymbols;
struct WorldMarchPresentation;

// The pannable, zoomable world map view every world screen places, full size in a masked
// viewport. World positions are cells of the 1000 × 1000 world (x right, y down); UI points
// are the view's local units (y up). The classic presentation draws the local world in its own
// mesh; the frontier one is the input surface and camera of the child layers it makes and
// draws nothing itself. The view owns the centre and zoom, the gestures, the filter and the
// selection; it raises Selected, EmptySelected and ViewChanged in return. Main thread.
class WorldAtlasGraphic final : public Engine::UI::Graphic,
                                public Engine::UI::IPointerDownHandler,
                                public Engine::UI::IPointerClickHandler,
                                public Engine::UI::IBeginDragHandler,
                                public Engine::UI::IDragHandler,
                                public Engine::UI::IEndDragHandler,
                                public Engine::UI::IScrollHandler {
 public:
  // One thing on the map, the one record through which the view and its layers see it.
  struct Marker {
    std::string Kind;
    std::string Name;
    // Stable identity across rebuilds of the list ("colony:" + id, ...).
    std::string Tag;
    std::string ModelKey;
    std::string PlayerName205;
    std::string AllianceName205;
    int32_t Id = 0;
    // 0 or less shows no badge.
    int32_t Level = 0;
    bool CosmeticCentre = false;
    bool CosmeticTrail = false;
    WorldMarkerRelation177 Relation177 = WorldMarkerRelation177::Other;
    Engine::Vector2 Position;
    // A moving fleet; none for a thing that stands still.
    std::shared_ptr<WorldMarchPresentation> March;
    Engine::Color Color{0, 0, 0, 0};
    int32_t SpriteIndex = -1;
    // The footprint in cells; scales the selection mark.
    float WorldSize = 8;

    // The march's current position when there is one, else Position.
    Engine::Vector2 PresentedPosition() const;
  };
  using MarkerRef = std::shared_ptr<Marker>;

  static constexpr float FrontierMinZoom = 6;
  static constexpr float FrontierMaxZoom = 30;
  static constexpr float ClassicMinZoom = 1;
  static constexpr float ClassicMaxZoom = 28;
  static constexpr float ZoomResponseSeconds = 0.065f;
  static constexpr float WorldSize = 1000;
  // The sine of the frontier camera's 52° pitch; the classic map is seen from straight above.
  static constexpr float FrontierPitch = 0.7880107f;
  // The child layers of the frontier presentation, in drawing order.
  static constexpr const char* FrontierLayers[] = {"World3D", "WorldMarchArrows", "WorldSymbols", "WorldLabels",
                                                   "WorldMarchQueue"};

  // What the map shows, in the order the HUD added them; edit, then MarkMeshDirty.
  std::vector<MarkerRef> Markers;
  std::function<void(const MarkerRef&)> Selected;
  std::function<void()> ViewChanged;
  std::function<void()> EmptySelected;
  // The part of the view not covered by chrome, in the view's units; empty: the whole rect.
  std::function<Engine::Rect()> NavigationRect;
  // True while an overlay (chat, drawer, a running mini-game) owns the input.
  std::function<bool()> InputBlocked;
  std::function<bool()> English;
  // "all", or a marker kind.
  std::string Filter = "all";
  MarkerRef Highlighted;

  bool FrontierPresentation() const { return frontier; }
  void SetFrontierPresentation(bool value);
  Engine::Vector2 Centre() const { return centre; }
  float Zoom() const { return zoom; }
  int32_t PresentationRevision() const { return presentationRevision; }
  // The 3D stage of the frontier presentation, on its first layer; null before the layers are
  // made and in the classic presentation.
  WorldAtlasScene* Scene() const;
  // The far-off symbols of the frontier presentation, on the layer "WorldSymbols"; null before
  // the layers are made and in the classic presentation.
  WorldAtlasSymbols* Symbols() const;

  // Ends any gesture and looks at the place at once. A non-finite zoom keeps the zoom, a
  // non-finite coordinate keeps that axis.
  void Focus(float x, float y, float zoomValue);
  void ChangeZoom(float factor);
  // Zooms keeping the ground under the screen point where it is; smooth eases over frames.
  void ZoomAround(float zoomValue, Engine::Vector2 screenPoint, bool smooth);
  void StopZoom();
  // Non-finite gives the current zoom; then the presentation's range.
  float ClampZoom(float value) const;
  // After the list was replaced: the selection follows the marker of the same tag and kind.
  void RefreshSelection208();
  bool Visible(const Marker& marker) const;
  Engine::Vector2 MapPoint(float x, float y) const;
  Engine::Vector2 Point(float x, float y) const { return MapPoint(x, y); }
  Engine::Vector2 MarkerPoint(const Marker& marker) const;
  // UI units per cell.
  float MapScale() const;
  float Scale() const { return MapScale(); }
  Engine::Rect VisibleMapRect() const;
  // The world rectangle seen through VisibleMapRect.
  Engine::Rect GroundFootprint() const;
  // None when the screen point maps into no rectangle (a collapsed view).
  std::optional<Engine::Vector2> LocalPoint(Engine::Vector2 screenPoint) const;
  Engine::Vector2 GroundPoint(Engine::Vector2 uiPoint) const;
  Engine::Vector2 GroundDelta(Engine::Vector2 uiDelta) const;
  void MarkMeshDirty();
  // Whether the topmost UI under the screen point is this view; chrome over it blocks.
  bool TouchIsOnMap(Engine::Vector2 screenPoint) const;
  // Advances the eased zoom by dt seconds; the frame runs it with its unscaled time.
  void AdvanceZoom(double dt);
  // Ends the gesture as a change of view from elsewhere must: nothing resumes until every
  // finger and the mouse button are up.
  void EndGestureForViewChange();

  void OnPointerDown(Engine::UI::PointerEventData& data) override;
  void OnPointerClick(Engine::UI::PointerEventData& data) override;
  void OnBeginDrag(Engine::UI::PointerEventData& data) override;
  void OnDrag(Engine::UI::PointerEventData& data) override;
  void OnEndDrag(Engine::UI::PointerEventData& data) override;
  void OnScroll(Engine::UI::PointerEventData& data) override;

 protected:
  void OnDisable() override;
  void OnApplicationFocus(bool focused) override;
  void Update() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  Engine::Rect ViewRect() const;
  Engine::Rect FootprintAroundCentre() const;
  // The stage once it has its camera; null otherwise.
  WorldAtlasScene* ReadyScene() const;
  void SyncScene() const;
  float Pitch() const { return frontier ? FrontierPitch : 1.0f; }
  bool Blocked() const;
  void CommitView();
  void ClampCentre();
  void CaptureZoomAnchor(Engine::Vector2 screenPoint);
  void CancelPointer();
  void ClearPinch();
  void ReadPinch();
  void CreateLayers();
  void PaintClassic(Engine::UI::VertexHelper& vertices);

  bool frontier = false;
  Engine::Vector2 centre{500, 500};
  float zoom = 1;
  int32_t presentationRevision = 0;

  std::vector<Engine::Handle<Engine::GameObject>> layers;
  Engine::Handle<WorldAtlasScene> scene;
  Engine::Handle<WorldAtlasSymbols> symbols;
  float pinchDistance = 0;
  int pinchFirst = -1;
  int pinchSecond = -1;
  bool pinchBlocked = false;
  bool pointerActive = false;
  bool dragged = false;
  Engine::Vector2 dragStart;
  bool suppressTouchClick = false;
  bool mouseBlocked = false;
  bool zoomPending = false;
  float targetZoom = 1;
  Engine::Vector2 zoomWorldAnchor;
  Engine::Vector2 zoomUiAnchor;
  Engine::Vector2 lastRectSize;
};

}  // namespace QuarnHalvane::UI
