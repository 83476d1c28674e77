#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/math_types.h"
#include "engine/scene3d/space_math.h"

namespace Engine {
class BoxCollider;
class Camera;
class SceneRenderer;
class SpriteRenderer;
class SceneTransform;
struct Sprite;
}  // namespace Engine

namespace QuarnHalvane::ColonyScene {

class ColonyPicture;
class GroundPilotBuilding;

// A scene building drawn as a painted picture facing the ground view's camera, seated on its
// footprint. While its type is built the picture replaces the building's own renderers. Taps
// are matched against the picture's alpha mask, so only painted pixels select the building.
class ColonyIllustratedBuilding187 final : public Engine::Behaviour {
 public:
  static constexpr const char* IllustrationName = "Illustrated building 187";
  static constexpr int DefaultMaskSize = 64;
  static constexpr double RefreshSeconds = 0.25;
  // The ground view camera's rotation: Euler (30°, 45°, 0).
  static Engine::Quaternion Facing();

  // Whether the colony has built a type; by default the scene's GameSession answers.
  using BuiltQuery = std::function<bool(const std::string& technicalId)>;

  Engine::SpriteRenderer* Illustration() const { return illustration; }
  Engine::Rect OpaqueRect() const { return opaqueRect; }
  float FootprintFill() const { return footprintFill; }
  const std::vector<uint8_t>& AlphaMask() const;
  int MaskSize() const { return maskSize; }
  bool IsIllustrationVisible() const;
  const std::vector<Engine::SceneRenderer*>& ReplacedRenderers() const { return replacedRenderers; }

  // Points of the picture at normalised (u, v), in scene space; the object's position without one.
  Engine::Vector3 PicturePoint(float u, float v) const;
  Engine::Vector3 FootPosition() const;
  Engine::Vector3 LabelPosition() const;

  // Sets the picture up: the sprite, its painted rectangle (0..1 of the sprite) and the alpha
  // mask (maskSize × maskSize, rows from the bottom); creates the illustration child when there
  // is none, records the renderers it replaces, seats it and refreshes the state.
  void Configure(std::shared_ptr<const Engine::Sprite> sprite, Engine::Rect paintedRect, std::vector<uint8_t> mask,
                 int size);
  // The same with a ground view picture, whose mask is read from it at the first tap, so that
  // building the view decodes no pixels.
  void Configure(std::shared_ptr<const ColonyPicture> picture, Engine::Rect paintedRect);
  // Keeps fill within 0.3 .. 0.9 and seats the picture again.
  void ConfigureLayout(float fill);
  void RefreshState();
  void SetBuiltQuery(BuiltQuery query) { builtQuery = std::move(query); }
  // Whether the transform lies in the building's ruin or foundation.
  bool IsRuin(const Engine::GameObject* candidate) const;

  static const std::vector<ColonyIllustratedBuilding187*>& Active();
  static bool IsIllustrated(const GroundPilotBuilding* view);
  // The building whose painted pixel lies first along the camera's ray through the point, unless
  // a visible 3D part stands in front of it; null when none.
  static GroundPilotBuilding* TryPick(const Engine::Camera* camera, Engine::Vector2 screenPoint);
  static bool IsVisiblePhysicalHit(const Engine::BoxCollider* collider);
  static bool Visible(const Engine::SceneRenderer* renderer);
  // Turns a picture to the camera and scales it so that its painted width covers `fill` of the
  // footprint's width as the camera sees it, its painted foot on the footprint's edge nearest
  // the camera, just above the ground at `base`.
  static void SeatPicture(Engine::SpriteRenderer& picture, Engine::Vector2 footprint, Engine::Rect painted, float fill,
                          Engine::Vector3 base);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Seat();
  void RestoreReplaced();
  bool TypeIsBuilt() const;

  Engine::SpriteRenderer* illustration = nullptr;
  std::vector<Engine::SceneRenderer*> replacedRenderers;
  std::vector<bool> previousForceOff;
  Engine::Rect opaqueRect{0, 0, 1, 1};
  std::vector<uint8_t> alphaMask;
  std::shared_ptr<const ColonyPicture> maskPicture;  // whose mask stands for alphaMask
  int maskSize = DefaultMaskSize;
  float footprintFill = 0.9f;
  GroundPilotBuilding* building = nullptr;
  BuiltQuery builtQuery;
  double nextStateRefresh = 0;
};

}  // namespace QuarnHalvane::ColonyScene
