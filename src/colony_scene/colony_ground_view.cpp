/*
 * Turns a colony layout into scene objects: a root with the controller, and under it the camera,
 * the ground mesh and a parent holding the buildings. Building from a database loads the layout
 * first and then takes the same path as building from a given layout. Each entry gets its building
 * component, collider, foundation and outline before its picture, because seating the picture
 * reads the footprint. The caption has a canvas of its own, and the controller is configured last,
 * when the camera, the buildings and the caption exist.
 */
#include "colony_scene/colony_ground_view.h"

#include <memory>

#include "colony_scene/colony_illustrated_building_187.h"
#include "colony_scene/colony_pictures.h"
#include "colony_scene/colony_scene_layout.h"
#include "colony_scene/ground_pilot_building.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/colony_service_site.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/render/sprite_mesh.h"
#include "engine/scene3d/box_collider.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace QuarnHalvane::ColonyScene {

namespace {

using Engine::Vector3;

// Ground first, then the plots and outlines lying on it, then everything standing up.
constexpr int GroundOrder = -100;
constexpr int FoundationOrder = -50;
// Above the foundation, so the outline is not covered by the plot it surrounds.
constexpr int OutlineOrder = -40;

Vector3 ToVector(const ColonySceneLayout::Point& p) { return {p.x, p.y, p.z}; }

// The transform is ensured here, so callers may fetch it from the new object without a null check.
Engine::GameObject* Child(const char* name, Engine::GameObject* parent) {
  Engine::GameObject* object = Engine::GameObject::Create(name, parent);
  Engine::SceneTransform::Ensure(*object);
  return object;
}

void BuildGround(const ColonySceneLayout::Ground& ground, Engine::GameObject* root) {
  auto mesh = std::make_shared<Engine::SimpleMesh>();
  // At least 1, as the step below divides by it; at most 64, which caps the mesh at 4096 quads.
  const int tiles = std::clamp(ground.tiles, 1, 64);
  // NaN and negative sizes fail the first test and infinity the second; all of them fall back to
  // 160.
  const float size = ground.size > 0 && std::isfinite(ground.size) ? ground.size : 160.0f;
  const float step = size / static_cast<float>(tiles);
  // Centres the ground on the root: size 160 in 4 tiles gives a step of 40, with tiles starting at
  // -80, -40, 0 and 40.
  const float origin = -size / 2;
  // Tiles one picture each, so no texture wrapping is needed.
  for (int i = 0; i < tiles; ++i)
    for (int j = 0; j < tiles; ++j) {
      const float x = origin + step * static_cast<float>(i);
      const float z = origin + step * static_cast<float>(j);
      mesh->AddQuad({x, 0, z}, {x + step, 0, z}, {x + step, 0, z + step}, {x, 0, z + step}, Engine::Color::White());
    }
  // An entry without a picture name and a picture that fails to load end alike: the white corners
  // are recoloured and the ground is drawn plain.
  if (auto picture = ground.picture.empty() ? nullptr : ColonyPictures::Load(ground.picture))
    mesh->texture = picture->sprite->texture;
  else
    for (auto& vertex : mesh->vertices) vertex.color = {0.23f, 0.2f, 0.19f, 1};
  Engine::GameObject* object = Child(ColonyGroundView::GroundName, root);
  auto* renderer = object->AddComponent<Engine::MeshRenderer>();
  renderer->SetMesh(std::move(mesh));
  renderer->SetSortingOrder(GroundOrder);
}

void BuildFoundation(Engine::GameObject* building, Engine::Vector2 footprint) {
  Engine::GameObject* object = Child(ColonyGroundView::FoundationName, building);
  auto mesh = std::make_shared<Engine::SimpleMesh>();
  // 0.46 to each side covers 92 percent of the footprint: one 10 wide gets a plot 9.2 wide, with
  // an inner field of 0.8 times that, 7.36.
  const float hx = footprint.x * 0.46f;
  const float hz = footprint.y * 0.46f;
  const float y = 0.02f;
  mesh->AddQuad({-hx, y, -hz}, {hx, y, -hz}, {hx, y, hz}, {-hx, y, hz}, {0.5f, 0.48f, 0.46f, 1});
  const float ix = hx * 0.8f;
  const float iz = hz * 0.8f;
  mesh->AddQuad({-ix, y, -iz}, {ix, y, -iz}, {ix, y, iz}, {-ix, y, iz}, {0.43f, 0.41f, 0.4f, 1});
  auto* renderer = object->AddComponent<Engine::MeshRenderer>();
  renderer->SetMesh(std::move(mesh));
  renderer->SetSortingOrder(FoundationOrder);
}

Engine::LineRenderer* BuildOutline(Engine::GameObject* building, Engine::Vector2 footprint) {
  Engine::GameObject* object = Child(ColonyGroundView::OutlineName, building);
  auto* line = object->AddComponent<Engine::LineRenderer>();
  // The full half footprint, so the line runs just outside the foundation, and at 0.05 it lies
  // above the foundation's 0.02.
  const float hx = footprint.x * 0.5f;
  const float hz = footprint.y * 0.5f;
  line->SetPoints({{-hx, 0.05f, -hz}, {hx, 0.05f, -hz}, {hx, 0.05f, hz}, {-hx, 0.05f, hz}}, true);
  line->SetColor({0.45f, 0.9f, 1.0f, 1});
  line->SetWidthPixels(3);
  line->SetSortingOrder(OutlineOrder);
  return line;
}

void BuildBuilding(const ColonySceneLayout::Building& entry, Engine::GameObject* parent) {
  Engine::GameObject* object = Child(entry.technicalId.c_str(), parent);
  object->GetComponent<Engine::SceneTransform>()->SetLocalPosition(ToVector(entry.position));
  // Added before the illustration component, which looks the building up on the same object when
  // it awakes and again when it is configured.
  auto* building = object->AddComponent<GroundPilotBuilding>();
  // The marker makes the illustration count as built without asking any session.
  if (entry.serviceSite) object->AddComponent<Core::ColonyServiceSite>();
  auto* collider = object->AddComponent<Engine::BoxCollider>();
  collider->SetCenter(ToVector(entry.collider.center));
  collider->SetSize(ToVector(entry.collider.size));
  // The layout's z extent becomes the y of the flat footprint, and is used as depth from here on.
  const Engine::Vector2 footprint{entry.footprint.x, entry.footprint.z};
  // The illustration leaves this object's renderer alone because of its name, so renaming the
  // foundation here alone would get it hidden behind the picture.
  BuildFoundation(object, footprint);
  building->Configure(entry.technicalId, entry.displayName, footprint.x, footprint.y, BuildOutline(object, footprint));
  building->SetEnglishName(entry.displayNameEn);

  auto* illustrated = object->AddComponent<ColonyIllustratedBuilding187>();
  std::shared_ptr<const ColonyPicture> picture = ColonyPictures::Load(entry.picture);
  if (!picture) {
    // The collider still selects the building; the foundation shows where it stands.
    Engine::Log::Warning("[ColonyGroundView] The picture '" + entry.picture + "' of " + entry.technicalId +
                         " did not load; the building is selectable by its collider only.");
    // The illustration component stays on the object without a sprite, and in that state its
    // refresh does nothing.
    return;
  }
  const ColonySceneLayout::PaintedRect& painted = entry.paintedRect;
  // A painted rectangle without a positive width and height counts as not given, and the picture's
  // own is used.
  const Engine::Rect rect = painted.width > 0 && painted.height > 0
                                ? Engine::Rect(painted.x, painted.y, painted.width, painted.height)
                                : picture->PaintedRect();
  // Set before the picture, so that the first seating already uses this entry's fill.
  illustrated->ConfigureLayout(entry.fill);
  illustrated->Configure(std::move(picture), rect);
}

// The line that names the selection, or hints how to use the view, just above the HUD's bottom
// bar. It is drawn on a canvas of its own under the HUD's, so that every sheet covers it, and
// takes no taps: a tap on it reaches the ground.
Engine::UI::Text* BuildCaption() {
  Engine::GameObject* object = Engine::GameObject::Create(ColonyGroundView::CaptionName, nullptr);
  Engine::UI::RectTransform::Require(*object);
  object->AddComponent<Engine::UI::Canvas>()->SetSortingOrder(ColonyGroundView::CaptionSortingOrder);
  auto* scaler = object->AddComponent<Engine::UI::CanvasScaler>();
  scaler->SetReferenceResolution({390, 844});
  scaler->SetMatchWidthOrHeight(0);
  Engine::GameObject* line = Engine::GameObject::Create("Caption", object);
  auto& rect = Engine::UI::RectTransform::Require(*line);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 0});
  // Both anchors sit on the bottom edge, so the offsets make a band from 126 to 150 units above
  // it, 24 high, with 8 units free on either side.
  rect.SetOffsetMin({8, 126});
  rect.SetOffsetMax({-8, 150});
  auto* text = line->AddComponent<Engine::UI::Text>();
  text->SetFont(Engine::UI::Text::DefaultFont());
  text->SetFontSize(12);
  // Long names shrink from 12 down to 9 to fit the band.
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(9);
  text->SetResizeTextMaxSize(12);
  text->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
  text->SetColor({0.91f, 0.94f, 0.96f, 1});
  text->SetSupportRichText(false);  // building names are shown as written
  text->SetRaycastTarget(false);
  // Over the bright ground the caption needs its own dark edge to read.
  auto* outline = line->AddComponent<Engine::UI::Outline>();
  outline->SetEffectColor({0.015f, 0.025f, 0.04f, 0.8f});
  outline->SetEffectDistance({1, -1});
  return text;
}

}  // namespace

GroundPilotController* ColonyGroundView::Build(const Core::GameDatabase* database) {
  ColonySceneLayoutResult loaded = ColonySceneLayoutLoader::Load(database);
  // Only a warning: the layout that came with the failed load is still built, so the caller gets a
  // working controller either way.
  if (!loaded.ok) Engine::Log::Warning("[ColonyGroundView] No layout, so the colony is empty: " + loaded.error);
  return Build(loaded.layout);
}

GroundPilotController* ColonyGroundView::Build(const ColonySceneLayout& layout) {
  Engine::GameObject* root = Child(RootName, nullptr);
  auto* controller = root->AddComponent<GroundPilotController>();
  Engine::GameObject* cameraObject = Child(CameraName, root);
  auto* camera = cameraObject->AddComponent<Engine::Camera>();
  camera->SetClipPlanes(0.3f, 1000);
  BuildGround(layout.ground, root);
  Engine::GameObject* buildings = Child(BuildingsName, root);
  for (const ColonySceneLayout::Building& entry : layout.buildings) BuildBuilding(entry, buildings);

  const ColonySceneLayout::Camera& view = layout.camera;
  // The caption's canvas is created without a parent, so it stands beside the root and does not go
  // away with it.
  controller->Configure(camera, BuildCaption());
  controller->ConfigureMap({view.panX.min, view.panX.max}, {view.panZ.min, view.panZ.max}, view.maximumCells,
                           view.cellsAcross, ToVector(view.focus));
  // Until the presentation bridge switches it on, the scene does: the HUD then blocks input.
  controller->UseGameplay();
  return controller;
}

}  // namespace QuarnHalvane::ColonyScene
