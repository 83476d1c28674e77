#pragma once

#include <string_view>

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace QuarnHalvane::Core {
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::ColonyScene {

struct ColonySceneLayout;
class GroundPilotController;

// Puts the colony's ground view into a scene: the camera with its controller (in gameplay
// mode), the ground, and one scene building per entry of the layout, each with its collider,
// its foundation, its selection outline and, when its picture loads, its illustration; and the
// caption that names the selected building.
class ColonyGroundView {
 public:
  static constexpr const char* RootName = "Ground view";
  static constexpr const char* CameraName = "Ground view camera";
  static constexpr const char* GroundName = "Colony ground";
  static constexpr const char* BuildingsName = "Colony buildings";
  static constexpr const char* FoundationName = "Unbuilt foundation";
  static constexpr const char* OutlineName = "Selection outline";
  // The caption's canvas, drawn under the HUD's.
  static constexpr const char* CaptionName = "Ground caption";
  static constexpr int CaptionSortingOrder = 90;

  // Reads data/colony_scene.json; without a layout (logged) the view is built empty.
  static GroundPilotController* Build(const Core::GameDatabase* database);
  static GroundPilotController* Build(const ColonySceneLayout& layout);
};

}  // namespace QuarnHalvane::ColonyScene
