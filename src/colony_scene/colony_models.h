#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/math_types.h"

namespace Engine {
class GameObject;
}

namespace QuarnHalvane::ColonyScene {

class ColonyPicture;

// An authored model of the ground view that is copied under a scene building: a picture that
// stands on the building's footprint, facing the camera.
struct ColonyModel {
  std::shared_ptr<const ColonyPicture> picture;
  float fill = 0.9f;

  // A copy under the parent (a scene building with a GroundPilotBuilding, whose footprint it
  // covers), named `name`.
  Engine::GameObject* Instantiate(Engine::GameObject& parent, const std::string& name) const;
};

// Models by resource path, such as "ColonyRuins196/CommandCenter". The source is the data
// folder's pictures unless a test sets another.
class ColonyModels {
 public:
  using Source = std::function<std::shared_ptr<const ColonyModel>(std::string_view path)>;

  // The model at folder + id, or null when there is none. An id that is not made of letters,
  // digits, "_" and "-" is refused (logged) before anything is opened.
  static std::shared_ptr<const ColonyModel> Load(std::string_view folder, std::string_view technicalId);
  static void SetSource(Source source);
  // Back to the data folder's pictures.
  static void ResetSource();
};

}  // namespace QuarnHalvane::ColonyScene
