#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/scene3d/space_math.h"

namespace Engine {
class Camera;
}
namespace Engine::UI {
class Text;
}

namespace QuarnHalvane::ColonyScene {

class GroundPilotBuilding;
class IColonyOverlay;

// The colony's ground view: a fixed-angle orthographic camera that the player pans with a
// finger, zooms with two fingers or the wheel around the point under them, and taps to select
// one building. In gameplay mode the zoom is capped more tightly and input over the HUD, its
// overlays or a running mini-game never reaches the view.
class GroundPilotController final : public Engine::Behaviour {
 public:
  static constexpr float GameplayMaximumCellsAcross = 4.2f;
  static constexpr float ZoomResponseSeconds = 0.065f;
  static constexpr float CellWorldSize = 4.0f;
  static constexpr float PickDistance = 500.0f;
  static constexpr const char* HintCaption = "Bir binaya dokun · Sürükle · İki parmakla yakınlaştır";
  static constexpr const char* HintCaptionEn = "Tap a building · Drag · Pinch to zoom";

  void UseGameplay();
  bool Gameplay() const { return gameplay; }
  void Configure(Engine::Camera* camera, Engine::UI::Text* captionText);
  void ConfigureMap(Engine::Vector2 xLimits, Engine::Vector2 zLimits, float maxCells, float openingCells,
                    Engine::Vector3 openingFocus);
  void SetZoom(float cells);
  void FocusOn(Engine::Vector3 point);
  void StopZoom();

  Engine::Camera* View() const { return view; }
  // The line that names the selection; null when there is none.
  Engine::UI::Text* Caption() const { return caption; }
  // Null when nothing is selected.
  const std::string* SelectedId() const;
  GroundPilotBuilding* Selected() const { return selected; }
  float CellsAcross() const { return cellsAcross; }
  float TargetCells() const { return targetCells; }
  bool ZoomPending() const { return zoomPending; }
  float MaximumCells() const { return maximumCells; }
  Engine::Vector3 Focus() const { return focus; }
  Engine::Vector2 PanXLimits() const { return panXLimits; }
  Engine::Vector2 PanZLimits() const { return panZLimits; }
  // The view's orthographic half-height and the camera's distance from the focus.
  float HalfHeight() const;
  float Distance() const;

  // The HUD seam; found in the scene when not set (the first IColonyOverlay component).
  void SetOverlay(IColonyOverlay* value);
  // The HUD's language, Turkish while there is no HUD.
  bool English();
  // What the caption says: the selected building's name, or the hint, in the HUD's language.
  std::string CaptionText();

  // The technical id of the building a tap picked; empty when the tap picked nothing.
  Engine::Event<std::optional<std::string>> BuildingSelected;

  // What is drawn over the buildings (their plates) may name the building a tap at a screen point
  // means before the pictures are asked; null when nothing there does.
  using TapClaim = std::function<GroundPilotBuilding*(Engine::Vector2 screenPoint)>;
  void SetTapClaim(TapClaim claim) { tapClaim = std::move(claim); }

  // Clamps a zoom request: a non-finite value keeps the current zoom; 2 .. the widest zoom
  // (4.2 at most in gameplay mode).
  float ClampZoom(float cells) const;
  // The building a tap at the screen point meets first: a painted pixel of its picture or a
  // visible part of it, the claim aside; null when none.
  GroundPilotBuilding* PickAt(Engine::Vector2 screenPoint) const;
  void SelectAt(Engine::Vector2 screenPoint);
  void AdvanceZoom(double dt);
  bool OverlayOwnsInput();

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  float UpperBound() const;
  void ApplyView();
  bool GroundHit(Engine::Vector2 screenPoint, Engine::Vector3 reference, Engine::Vector3& hit) const;
  Engine::Vector2 NormalizePoint(Engine::Vector2 point) const;
  bool OverUi(Engine::Vector2 point);
  IColonyOverlay* Overlay();
  void RefreshCaption();
  void Pointer(Engine::Vector2 point, bool began, bool held, bool ended);
  void CaptureZoomAnchor(Engine::Vector2 screenPoint);
  void ZoomAround(float cells, Engine::Vector2 screenPoint, bool smooth);
  void EndGestureForViewChange();
  void ClampFocus();
  void ResetZoomTarget();

  Engine::Camera* view = nullptr;
  Engine::UI::Text* caption = nullptr;
  Engine::Vector3 focus{0, 0.5f, 1};
  float cellsAcross = 4;
  float maximumCells = 8;
  Engine::Vector2 panXLimits{-30, 30};
  Engine::Vector2 panZLimits{-22, 30};

  bool pressed = false;
  bool dragged = false;
  bool pinching = false;
  bool touchSuppressed = false;
  bool zoomPending = false;
  Engine::Vector2 start;
  Engine::Vector2 previous;
  float pinchDistance = 0;
  int pinchFirstId = -1;
  int pinchSecondId = -1;

  float targetCells = 4;
  Engine::Vector3 zoomWorldAnchor;
  Engine::Vector2 zoomScreenAnchor;
  float lastAspect = 0;

  GroundPilotBuilding* selected = nullptr;
  TapClaim tapClaim;
  IColonyOverlay* hud = nullptr;
  Engine::Handle<Engine::Component> hudComponent;  // turns null when the HUD is freed
  bool gameplay = false;
};

}  // namespace QuarnHalvane::ColonyScene
