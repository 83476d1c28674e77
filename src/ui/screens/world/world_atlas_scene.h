#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/render/texture_id.h"
#include "engine/scene3d/space_math.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace Engine {
class Camera;
class GameObject;
class LineRenderer;
class RenderTexture;
class SceneRenderer;
struct ModelTemplate;
struct Sprite;
namespace UI {
class RawImage;
}
}  // namespace Engine

namespace QuarnHalvane::UI {

class WorldCreatureMotion;
class WorldMarchShip;
struct WorldMarchPresentation;

// Map cells to the stage's 3D space and back: x stays x, the map's y (down the map) runs along
// −z, and the ground swells gently about the stage's elevation.
struct WorldStageSpace {
  static constexpr float Elevation = 2500;
  // Degrees below the horizon the camera looks.
  static constexpr float Pitch = 52;
  // sin 52°: how much shorter a north-south stretch of ground is drawn; the flat projection of
  // the view uses the same factor.
  static constexpr float Foreshortening = 0.7880107f;

  // At most ±1.2 cells.
  static float GroundHeight(float x, float y);
  static Engine::Vector3 World(Engine::Vector2 mapPoint, float lift);
  // A delta of view units → the map delta that moves the ground with it, at that many view
  // units a cell and the camera's yaw.
  static Engine::Vector2 PanDelta(Engine::Vector2 uiDelta, float mapScale, float orbitDegrees);
};

// The stage's orthographic camera as it follows a view: where it stands, how it turns and how
// much it shows, and the conversions between map points and the view's points it gives.
struct WorldStageCamera {
  float aspect = 1;
  float orthographicSize = 1;
  Engine::Quaternion rotation;
  Engine::Vector3 position;

  // The camera for a view of that rect looking at the centre at the zoom, turned by the orbit;
  // none for a zoom that is not a positive number (the caller keeps its last camera). A view
  // under 1 unit high counts as 1.
  static std::optional<WorldStageCamera> Follow(Engine::Rect rect, Engine::Vector2 centre, float zoom,
                                                float orbitDegrees);
  // The view point (rect units, y up) where the ground at the map point is drawn.
  Engine::Vector2 Project(Engine::Rect rect, Engine::Vector2 mapPoint) const;
  // The view point where a point of the stage's space is drawn.
  Engine::Vector2 ProjectWorld(Engine::Rect rect, Engine::Vector3 world) const;
  // The map point on the ground under the view point; the fallback for a ray along the ground.
  Engine::Vector2 GroundPoint(Engine::Rect rect, Engine::Vector2 viewPoint, Engine::Vector2 fallback) const;
  bool operator==(const WorldStageCamera&) const = default;
};

// The picture's size for a view: the full rule aims at about 0.8 Mpx in the view's shape in
// multiples of 16; the software surface composes at the view's own pixel size when that is
// smaller, which a phone's and a desktop window's always are.
struct WorldStagePicture {
  static constexpr int TargetPixels = 802816;  // 896²
  struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
  };
  static Size TargetSize(float viewWidth, float viewHeight);
  // The view's size in pixels (its units times the canvas scale).
  static Size Composed(float viewWidth, float viewHeight, float pixelsPerUnit);
};

// The stage's ground: a 161 × 161 grid over −250 .. 1250 on both map axes (250 cells beyond every
// edge), one texture repeat a sector, two triangles a cell.
struct WorldGroundGrid {
  static constexpr int Columns = 161;
  static constexpr int Cells = Columns - 1;
  static constexpr float Origin = -250;
  static constexpr float Step = 1500.0f / Cells;  // 9.375 cells
  static constexpr float TextureRepeat = 125;

  std::vector<Engine::Vector3> positions;  // in the stage root's space (no elevation)
  std::vector<Engine::Vector2> uvs;
  std::vector<uint32_t> indices;

  static WorldGroundGrid Create();
  // Every second or fourth vertex once a grid step spans fewer than 8 or 4 pixels.
  static int StepFor(float pixelsPerCell);
};

// The rocks, groves and pools scattered over the world, built once from seed 177 and filed by
// 32-cell blocks so that a view reads only the blocks it touches.
class WorldDecorationField {
 public:
  static constexpr int Seed = 177;
  static constexpr int Block = 32;
  // The ground footprint is widened by this many cells on every side.
  static constexpr float Reach = 16;

  struct Decoration {
    Engine::Vector2 Position;
    std::string Model;
    float Size = 0;
    float Rotation = 0;  // degrees
  };

  // The field in the order it is drawn from the generator.
  static std::vector<Decoration> Create();

  WorldDecorationField();
  const std::vector<Decoration>& All() const { return decorations; }
  // The decorations filed in a block.
  const std::vector<int>* BlockAt(int column, int row) const;
  // Each decoration inside the footprint widened by Reach, block rows outer and columns inner;
  // the visit returns false to stop early.
  void Nearby(Engine::Rect footprint, const std::function<bool(const Decoration&)>& visit) const;

 private:
  static int64_t Key(int column, int row) { return (static_cast<int64_t>(row) << 32) ^ static_cast<uint32_t>(column); }
  std::vector<Decoration> decorations;
  std::unordered_map<int64_t, std::vector<int>> blocks;
};

// The 3D stage of the frontier map: ground, region outlines (and later the models) drawn by its
// own orthographic camera into a picture under the view's captions and markers. It lives on the
// view's first layer, "World3D", and follows the view's centre and zoom; while it is Ready the
// view hands it projection, panning and ground picking, so every overlay lands on the picture.
// The software surface takes no shadows and no depth buffer: the daylight is baked into the
// ground's triangles, which are drawn far to near, then the lines; the picture is composed only
// when what it shows changed.
class WorldAtlasScene final : public Engine::Behaviour {
 public:
  static constexpr int Layer = 28;
  static constexpr float Elevation = WorldStageSpace::Elevation;
  static constexpr float Pitch = WorldStageSpace::Pitch;
  static constexpr Engine::Color ClearColour{0.7f, 0.7f, 0.68f, 1};
  static constexpr Engine::Color RingColour{0.48f, 0.43f, 0.56f, 0.7f};
  static constexpr Engine::Color SelectionColour{0.98f, 0.81f, 0.43f, 1};
  static constexpr float NearPlane = 0.1f;
  static constexpr float FarPlane = 3500;
  // The outlines show below this zoom.
  static constexpr float OutlineZoom = 14;
  static constexpr const char* GroundTexture = "World/Frontier177/world-ground177";
  static constexpr const char* RootName = "World050_3D_Stage";
  static constexpr const char* CameraName = "World050_Camera";
  static constexpr const char* TextureName = "World177_3D";

  void SetView(WorldAtlasGraphic* view);
  WorldAtlasGraphic* View() const;
  float OrbitDegrees = 0;

  // True once the camera exists.
  bool Ready() const { return camera != nullptr; }
  // Map point → view point: where the ground at the point is drawn; (0, 0) before Ready.
  Engine::Vector2 Project(Engine::Vector2 mapPoint) const;
  // A delta of the view's units → the map delta that moves the ground with it.
  Engine::Vector2 PanDelta(Engine::Vector2 uiDelta) const;
  // View point → the map point on the ground under it.
  Engine::Vector2 GroundPoint201(Engine::Vector2 viewPoint);
  // Brings the camera in line with the view's centre and zoom.
  void SyncCamera201();
  static Engine::Vector3 World(Engine::Vector2 mapPoint, float lift) { return WorldStageSpace::World(mapPoint, lift); }
  static float GroundHeight(float x, float y) { return WorldStageSpace::GroundHeight(x, y); }

  // Where the models are read from: "<folder>/<key>.qmodel" inside the assets.
  static constexpr const char* ModelFolder = "World/Frontier177/Models";
  static constexpr const char* MarchKeyPrefix = "March119_";
  // Models are drawn after the ground, the outlines and routes, and the ring.
  static constexpr int ModelOrder = 4;
  static constexpr int MaxRoutes = 32;

  // One object on the stage.
  struct Placed {
    std::string Key;
    Engine::GameObject* Object = nullptr;
    WorldAtlasGraphic::MarkerRef Marker;  // none for a decoration
    const std::vector<Engine::SceneRenderer*>* Renderers = nullptr;
    WorldMarchShip* Ship = nullptr;
    WorldCreatureMotion* Motion = nullptr;
  };

  // The model key a marker is drawn by.
  static std::string ModelKeyOf(const WorldAtlasGraphic::Marker& marker);
  static bool IsCreatureKey(std::string_view key);
  // Seconds added to a creature's clock, from its tag.
  static double CreaturePhase(std::string_view tag);
  // The turn about the vertical that takes (0, 0, −1) onto a map direction.
  static Engine::Quaternion Heading(Engine::Vector2 direction);

  // The marker whose model is under a view point, or none.
  WorldAtlasGraphic::MarkerRef Hit(Engine::Vector2 viewPoint) const;
  // The view rectangle of the marker's placed model; false (and an empty rect) without one.
  bool TryGetModelBounds(const WorldAtlasGraphic::Marker& marker, Engine::Rect& bounds) const;
  // The map point at which the marker is shown.
  Engine::Vector2 DisplayPosition(const WorldAtlasGraphic::Marker& marker) const;

  // The colony cosmetics (centre skin, march trail) of a model; unset, models keep their look.
  std::function<void(Engine::GameObject& model, bool centreSkin, bool marchTrail)> SetCosmetics;

  const std::vector<Placed>& PlacedObjects() const { return visible; }
  int VisibleModelCount() const;
  int AnimatedCreatureCount() const;
  int VisibleRouteCount() const;
  int VisibleDecorationCount() const;
  // Full refreshes run so far, model objects made and templates looked for (each key once).
  int FullRefreshCount() const { return fullRefreshes; }
  int CreatedObjectCount() const { return createdObjects; }
  int TemplateLookupCount() const { return templateLookups; }
  bool HasTemplate(const std::string& key);
  Engine::LineRenderer* SelectionLine() const { return selection; }
  const std::vector<Engine::LineRenderer*>& RouteLines() const { return routes; }
  // The picture made, (0, 0) without one.
  WorldStagePicture::Size RenderTargetSize() const;

  const WorldDecorationField& Decorations() const { return field; }
  const WorldStageCamera& CurrentCamera() const { return stageCamera; }
  // How many times the picture was composed, to tell a still frame from a moving one.
  uint64_t Compositions() const { return compositions; }
  Engine::TextureId Picture() const { return shown; }
  Engine::GameObject* Root() const { return root.Get(); }

  // Brings the camera in line and composes the picture when anything it shows changed: the
  // late frame runs it.
  void Refresh();
  // Rebuilds the placed objects from the view's markers (pools reused).
  void FullRefresh();
  // What moves between refreshes: the marches, their routes and wakes, the selection ring.
  void UpdateMoving();

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Shown {
    WorldStageCamera camera;
    WorldStagePicture::Size size;
    bool outlines = false;
    float lineWidth = 0;
    uint64_t content = 0;
    bool operator==(const Shown&) const = default;
  };
  // A model object made once and kept in its key's pool between refreshes.
  struct Pooled {
    Engine::Handle<Engine::GameObject> object;
    std::vector<Engine::SceneRenderer*> renderers;
    WorldCreatureMotion* motion = nullptr;
    WorldMarchShip* ship = nullptr;
    Engine::GameObject* detail[2] = {nullptr, nullptr};
    Engine::Quaternion ownRotation;
    bool cosmetics = false;
  };
  struct Memo {
    Engine::Vector2 centre;
    float zoom = 0;
    float orbit = 0;
    int32_t revision = -1;
    std::string filter;
  };
  bool NeedsRefresh();
  bool MarchesOutOfPlace() const;
  bool InView(Engine::Vector2 mapPoint, float margin) const;
  Engine::Vector2 ProjectWorld(Engine::Vector3 world) const;
  std::optional<Engine::Rect> ProjectedBounds(const Placed& placed) const;
  const std::shared_ptr<const Engine::ModelTemplate>* Template(const std::string& key);
  bool Place(const std::string& key, Engine::Vector2 position, float size, float yaw,
             const WorldAtlasGraphic::MarkerRef& marker, float opacity);
  void PlaceMarch(const WorldAtlasGraphic::MarkerRef& marker, Engine::Vector2 position, float opacity);
  void Release();
  void PlaceDecorations(float zoom);
  void UpdateMarches();
  void UpdateRoutes();
  void UpdateSelection();
  Engine::LineRenderer& RouteLine(size_t index);
  float PixelsPerCell() const;
  static void SetOpacity(Engine::SceneRenderer& renderer, float opacity);
  void SetUp();
  void UpdateCamera();
  void ResizeTarget();
  void CreateGround();
  void CreateBoundaries();
  Engine::LineRenderer& MakeLine(const char* name, Engine::Color colour, int order);
  void Compose();
  Engine::Rect ViewRect() const;
  float PixelsPerUnit() const;

  Engine::Handle<WorldAtlasGraphic> view;
  Engine::Handle<Engine::GameObject> root;
  Engine::Camera* camera = nullptr;
  Engine::UI::RawImage* display = nullptr;
  std::shared_ptr<Engine::RenderTexture> target;
  std::vector<Engine::LineRenderer*> rings;
  Engine::LineRenderer* selection = nullptr;
  WorldDecorationField field;
  std::unordered_map<std::string, std::shared_ptr<const Engine::ModelTemplate>> sources;
  std::unordered_map<std::string, std::vector<std::unique_ptr<Pooled>>> pool;
  std::vector<std::unique_ptr<Pooled>> inUse;
  std::vector<Placed> visible;
  std::vector<Engine::LineRenderer*> routes;
  int routesShown = 0;
  Memo memo;
  double nextMarchCheck = 0;
  int fullRefreshes = 0;
  int createdObjects = 0;
  int templateLookups = 0;
  // Scratch kept between refreshes so a warm one allocates nothing.
  std::vector<Engine::Vector2> blockers;
  std::vector<float> blockerSizes;
  std::vector<std::pair<float, const WorldDecorationField::Decoration*>> candidates;
  std::vector<const WorldAtlasGraphic::Marker*> routeOrder;
  // The painted ship of each art class, looked for once (null: none).
  std::unordered_map<int32_t, std::shared_ptr<const Engine::Sprite>> illustrations;
  std::vector<const WorldAtlasGraphic::Marker*> reported;
  uint64_t content = 0;
  WorldStageCamera stageCamera;
  std::optional<Shown> composed;
  Engine::TextureId shown = Engine::NoTexture;
  uint64_t compositions = 0;
  bool setUp = false;
};

}  // namespace QuarnHalvane::UI
