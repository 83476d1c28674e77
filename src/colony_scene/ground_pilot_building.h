#pragma once

#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/math/math_types.h"

namespace Engine {
class LineRenderer;
}

namespace QuarnHalvane::ColonyScene {

// A selectable building of the ground view, named by its building type id.
class GroundPilotBuilding final : public Engine::Component {
 public:
  const std::string& TechnicalId() const { return technicalId; }
  // The Turkish name; the English one when asked for and there is one.
  const std::string& DisplayName() const { return displayName; }
  const std::string& DisplayName(bool english) const {
    return english && !englishName.empty() ? englishName : displayName;
  }
  void SetEnglishName(std::string value) { englishName = std::move(value); }
  float Footprint() const { return footprint; }
  // Extent along world X and Z: the two-value size when its X is above 0, else the edge twice.
  Engine::Vector2 FootprintSize() const;
  Engine::LineRenderer* Selection() const { return selection; }

  void Configure(std::string id, std::string title, float size, Engine::LineRenderer* outline);
  void Configure(std::string id, std::string title, float sizeX, float sizeZ, Engine::LineRenderer* outline);
  // Shows or hides the outline; nothing when there is none.
  void SetSelected(bool value);

 private:
  std::string technicalId;
  std::string displayName;
  std::string englishName;
  float footprint = 0;
  Engine::Vector2 footprintSize;
  Engine::LineRenderer* selection = nullptr;
};

}  // namespace QuarnHalvane::ColonyScene
