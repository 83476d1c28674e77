/*
 * Finds or builds the ruin child of a building view, looking at what already stands there before
 * asking for a model. A marked ruin is returned at once, and an unmarked one stays until a current
 * model can take its place. Only after such a model has loaded is the old ruin retired and a copy
 * made.
 */
#include "colony_scene/colony_ruin_visual.h"

#include "colony_scene/colony_models.h"
#include "colony_scene/ground_pilot_building.h"
#include "engine/core/game_object.h"

namespace QuarnHalvane::ColonyScene {

Engine::GameObject* ColonyRuinVisual::Ensure(GroundPilotBuilding* view) {
  if (!view) return nullptr;
  Engine::GameObject& object = view->GetGameObject();
  Engine::GameObject* ruin = object.FindChild(RootName);
  if (ruin && ruin->FindChild(NativeMarker196)) return ruin;
  std::shared_ptr<const ColonyModel> model = ColonyModels::Load(CurrentFolder, view->TechnicalId());
  if (!model && ruin) return ruin;
  const bool current = model != nullptr;
  if (!model) model = ColonyModels::Load(OlderFolder, view->TechnicalId());
  if (!model) return nullptr;
  if (ruin) {
    // The destroyed object may linger as pending, so it is hidden and renamed first;
    // FindChild(RootName) then finds the new copy.
    ruin->SetActive(false);
    ruin->SetName(ReplacedName);
    Engine::Object::Destroy(ruin);
  }
  Engine::GameObject* copy = model->Instantiate(object, RootName);
  // The current generation's ruins carry the marker, so the next call keeps them.
  if (current && !copy->FindChild(NativeMarker196)) Engine::GameObject::Create(NativeMarker196, copy);
  return copy;
}

}  // namespace QuarnHalvane::ColonyScene
