/*
 * Keeps a building's names, its ground size and the outline that marks it as selected; configuring
 * it also hides the outline.
 */
#include "colony_scene/ground_pilot_building.h"

#include <algorithm>

#include "engine/scene3d/scene_renderer.h"

namespace QuarnHalvane::ColonyScene {

Engine::Vector2 GroundPilotBuilding::FootprintSize() const {
  return footprintSize.x > 0 ? footprintSize : Engine::Vector2(footprint, footprint);
}

void GroundPilotBuilding::Configure(std::string id, std::string title, float size, Engine::LineRenderer* outline) {
  technicalId = std::move(id);
  displayName = std::move(title);
  footprint = size;
  footprintSize = {};
  selection = outline;
  SetSelected(false);
}

void GroundPilotBuilding::Configure(std::string id, std::string title, float sizeX, float sizeZ,
                                    Engine::LineRenderer* outline) {
  Configure(std::move(id), std::move(title), std::max(sizeX, sizeZ), outline);
  // Set after the call above, which clears the pair. For 3 by 2, Footprint gives 3 and
  // FootprintSize gives 3 and 2.
  footprintSize = {sizeX, sizeZ};
}

void GroundPilotBuilding::SetSelected(bool value) {
  if (selection) selection->SetEnabled(value);
}

}  // namespace QuarnHalvane::ColonyScene
