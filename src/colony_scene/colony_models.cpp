/*
 * Turns a building id into a picture model and stands copies of it under scene buildings. Load
 * checks the id and asks the current source, which is ColonyPictures unless SetSource has replaced
 * it, and Instantiate then builds the objects and leaves the placing to
 * ColonyIllustratedBuilding187::SeatPicture. The source is shared by all callers, so a replacement
 * stays in force until ResetSource.
 */
#include "colony_scene/colony_models.h"

#include "colony_scene/colony_illustrated_building_187.h"
#include "colony_scene/colony_pictures.h"
#include "colony_scene/ground_pilot_building.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/scene_transform.h"

namespace QuarnHalvane::ColonyScene {

namespace {

std::shared_ptr<const ColonyModel> FromPictures(std::string_view path) {
  auto picture = ColonyPictures::Load(path);
  if (!picture) return nullptr;
  auto model = std::make_shared<ColonyModel>();
  model->picture = std::move(picture);
  return model;
}

ColonyModels::Source& CurrentSource() {
  static ColonyModels::Source source = FromPictures;
  return source;
}

}  // namespace

Engine::GameObject* ColonyModel::Instantiate(Engine::GameObject& parent, const std::string& name) const {
  Engine::GameObject* root = Engine::GameObject::Create(name, &parent);
  Engine::SceneTransform::Ensure(*root);
  // Without a sprite the caller still gets the named root, only empty, so the result is not null.
  if (!picture || !picture->sprite) return root;
  Engine::GameObject* child = Engine::GameObject::Create("Picture", root);
  auto* renderer = child->AddComponent<Engine::SpriteRenderer>();
  renderer->SetSprite(picture->sprite);
  const auto* building = parent.GetComponent<GroundPilotBuilding>();
  // A parent without a GroundPilotBuilding is treated as a 4 × 4 footprint.
  const Engine::Vector2 footprint = building ? building->FootprintSize() : Engine::Vector2(4, 4);
  ColonyIllustratedBuilding187::SeatPicture(*renderer, footprint, picture->PaintedRect(), fill,
                                            Engine::SceneTransform::TransformPoint(root, {}));
  return root;
}

std::shared_ptr<const ColonyModel> ColonyModels::Load(std::string_view folder, std::string_view technicalId) {
  if (!ColonyPictures::IsSafeId(technicalId)) {
    Engine::Log::Warning("[ColonyModels] Refusing the building id '" + std::string(technicalId) + "' under '" +
                         std::string(folder) + "': only letters, digits, '_' and '-' are allowed.");
    return nullptr;
  }
  const Source& source = CurrentSource();
  // The two parts are joined as they are, so the folder must bring its own final slash, as in
  // "ColonyRuins196/" + "CommandCenter". An empty source gives null instead of throwing.
  return source ? source(std::string(folder) + std::string(technicalId)) : nullptr;
}

void ColonyModels::SetSource(Source source) { CurrentSource() = std::move(source); }

void ColonyModels::ResetSource() { CurrentSource() = FromPictures; }

}  // namespace QuarnHalvane::ColonyScene
