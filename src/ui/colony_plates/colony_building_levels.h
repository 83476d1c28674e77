#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/space_math.h"

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace QuarnHalvane::Session {
class GameSession;
}
namespace QuarnHalvane::ColonyScene {
class GroundPilotBuilding;
class GroundPilotController;
}  // namespace QuarnHalvane::ColonyScene

namespace QuarnHalvane::UI {

// The small screen-space plates over the ground view's buildings: a name plate on each (with a
// bar and a countdown while its type is being built or upgraded), a green check above that when
// its units wait to be collected, and a level badge under it. They stand on the building's
// footprint, at the point nearest its middle where the building's own art shows: the buildings
// stand close and their art rises well over the ones behind, so a plate hung over the art's top
// would stand on the next building, and the middle of a plot behind a tall building shows that
// building. Their content follows the colony four times a second; their places follow the camera
// every frame, laid out so that no plate covers another, the HUD's bars or the ground view's
// caption, the selected building and the ones that need the player first. A tap on a plate
// selects its building. Lives on the ground view controller's object.
class ColonyBuildingLevels final : public Engine::Behaviour {
 public:
  static constexpr const char* CanvasName = "BuildingLevelPlates";
  static constexpr int SortingOrder = 10;
  static constexpr double RefreshSeconds = 0.25;
  // Of the canvas height: the bands below and above stay clear for the HUD's bars.
  static constexpr float BottomBand = 0.15f;
  static constexpr float TopBand = 0.85f;
  static constexpr float SideMargin = 8;
  static constexpr float Spacing = 3;
  // Between the name plate and the check above it, and the badge under it.
  static constexpr float ReadyLift = 5;
  static constexpr float LevelDrop = 4;

  // One scene building's plates.
  struct BuildingPlates {
    Engine::Handle<ColonyScene::GroundPilotBuilding> view;
    Engine::UI::RectTransform* level = nullptr;
    Engine::UI::Text* number = nullptr;
    Engine::UI::RectTransform* name = nullptr;
    Engine::UI::Text* title = nullptr;
    Engine::UI::CanvasGroup* nameOpacity = nullptr;
    Engine::UI::Image* progress = nullptr;
    Engine::UI::RectTransform* fill = nullptr;
    Engine::UI::Text* remaining = nullptr;
    Engine::UI::RectTransform* ready = nullptr;
    // Where the plates stand, on the ground: the footprint's point nearest its middle, as the
    // camera sees it, where a tap meets this building or nothing; the middle when there is none,
    // or while the building is off the screen. Sought again once what stands on the ground moves
    // or shows otherwise (settled is cleared).
    Engine::Vector3 anchor;
    bool settled = false;
    bool constructionBusy = false;
    bool productionReady = false;
  };

  // Fills in the screen's rectangles, in pixels, that another layer keeps for itself (the
  // HUD's shortcut columns, the guide's card): a plate keeps clear of them as of another plate.
  using ReservedAreas = std::function<void(std::vector<Engine::Rect>& screenRects)>;

  // Read at every content refresh, so that a rebuilt HUD, or a card that shows, minimises or
  // closes, is followed within a quarter second.
  void SetReservedAreas(ReservedAreas areas);
  // The reserved rectangles of the last refresh, in the canvas's units about its centre.
  const std::vector<Engine::Rect>& Reserved() const { return reserved; }
  // The ground view caption's text as the plates keep clear of it, in the same units; none while
  // it shows nothing.
  const std::optional<Engine::Rect>& CaptionArea() const { return captionArea; }

  const std::vector<BuildingPlates>& Plates() const { return plates; }
  const BuildingPlates* PlatesOf(const std::string& technicalId) const;
  Engine::UI::Canvas* PlateCanvas() const { return canvas; }
  // The building whose plate, as shown now, holds the screen point (pixels); null when none does.
  ColonyScene::GroundPilotBuilding* BuildingAt(Engine::Vector2 screenPoint) const;

  // The late frame's work at that unscaled time: the content refresh when due, then the places.
  // LateUpdate runs it after the view moved.
  void Arrange(double now);

  // The badge's text: the lowest built level, empty below 1 or for a service site.
  static std::string LevelText(int32_t lowestBuiltLevel, bool serviceSite);
  // Whole hours (not wrapped at a day), minutes and seconds; "Confirming…" once none are left.
  static std::string CountdownText(int64_t remainingSeconds, bool english);
  // The part of the bar filled for a progress: never the whole bar while the job runs.
  static float FillOf(float progress);
  // A name plate as wide as its title and high enough for the bar while busy.
  static Engine::Vector2 NamePlateSize(float titlePreferredWidth, bool busy);
  // Whether the rectangle, grown by the spacing, overlaps none of the taken ones (touching is
  // not overlapping).
  static bool IsFree(const Engine::Rect& rect, const std::vector<Engine::Rect>& taken);

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Build();
  void Create(ColonyScene::GroundPilotBuilding& view);
  // Marks the local player's Command Centre for its world cosmetic.
  static void MarkLocalCentre(ColonyScene::GroundPilotBuilding& view);
  void Refresh(BuildingPlates& record, bool english);
  void RefreshReserved();
  void RefreshCaptionArea();
  // What decides which building a tap meets over each footprint: where each building stands and
  // which of its parts show.
  uint64_t StandingState() const;
  void Settle(BuildingPlates& record);
  Engine::Vector3 StandingPoint(const ColonyScene::GroundPilotBuilding& view, Engine::Vector3 middle) const;
  void PlaceHeader(BuildingPlates& record);
  void PlaceLevel(BuildingPlates& record);
  // The name plate's offset from its anchor: centred on it.
  static float NameGap(const BuildingPlates& record);
  bool TryPlace(Engine::UI::RectTransform& plate, Engine::Vector3 point, float gap);
  bool TryProject(const Engine::UI::RectTransform& plate, Engine::Vector3 point, float gap, Engine::Vector2& position,
                  Engine::Rect& rect) const;
  void Show(Engine::UI::RectTransform& plate, Engine::Vector2 position, const Engine::Rect& rect);
  bool Visible(const Engine::UI::RectTransform* plate) const;

  std::vector<BuildingPlates> plates;
  // Per record, whether its view stands this frame; and the camera as it stands this frame.
  std::vector<uint8_t> available;
  Engine::Camera::Projection projection;
  bool cameraLive = false;
  float canvasScale = 1;
  Engine::Vector2 canvasSize;
  ReservedAreas reservedAreas;
  std::vector<Engine::Rect> reservedScreen;
  std::vector<Engine::Rect> reserved;
  uint64_t standingState = 0;
  std::optional<Engine::Rect> captionArea;
  std::string captionText;  // what the caption showed when its area was taken
  std::vector<Engine::Rect> occupied;
  std::vector<const Engine::UI::RectTransform*> visible;
  Engine::Handle<QuarnHalvane::Session::GameSession> session;
  Engine::Handle<ColonyScene::GroundPilotController> controller;
  Engine::Handle<Engine::Camera> worldCamera;
  Engine::UI::Canvas* canvas = nullptr;
  Engine::UI::RectTransform* canvasRect = nullptr;
  double nextRefresh = 0;
  float measuredScale = 0;
};

}  // namespace QuarnHalvane::UI
