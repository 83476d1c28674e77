/*
 * Finds or creates the construction work under a building and matches its active state to the one
 * asked for.
 */
#include "colony_scene/colony_construction_visual_196.h"

#include "colony_scene/colony_models.h"
#include "colony_scene/ground_pilot_building.h"
#include "engine/core/game_object.h"

namespace QuarnHalvane::ColonyScene {

void ColonyConstructionVisual196::Apply(GroundPilotBuilding* plot, bool active) {
  if (!plot) return;
  Engine::GameObject& object = plot->GetGameObject();
  // Found by name, so repeated calls reuse the first work instead of stacking up copies.
  Engine::GameObject* work = object.FindChild(RootName);
  if (!work && active)
    if (std::shared_ptr<const ColonyModel> model = ColonyModels::Load(Folder, plot->TechnicalId()))
      work = model->Instantiate(object, RootName);
  if (work && work->ActiveSelf() != active) work->SetActive(active);
}

}  // namespace QuarnHalvane::ColonyScene
