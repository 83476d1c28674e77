#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/save/mini_state.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/render/texture_id.h"
#include "engine/scene3d/space_math.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {
class Camera;
class GameObject;
class LineRenderer;
class LitMeshRenderer;
class RenderTexture;
class SceneTransform;
struct SimpleMesh;
namespace UI {
class Image;
class RawImage;
}  // namespace UI
}  // namespace Engine

namespace QuarnHalvane::UI {

// Draws a mini-game state as a small 3D stage far from the colony, seen by an orthographic
// camera of its own into a 720 × 1100 picture that fills the view's rectangle, and turns the
// steering finger into TargetX. It only reads the state.
class MiniGameView final : public Engine::UI::UIBehaviour,
                           public Engine::UI::IPointerDownHandler,
                           public Engine::UI::IInitializePotentialDragHandler,
                           public Engine::UI::IBeginDragHandler,
                           public Engine::UI::IDragHandler,
                           public Engine::UI::IPointerUpHandler {
 public:
  static constexpr int Layer = 30;
  static constexpr int TargetWidth = 720;
  static constexpr int TargetHeight = 1100;
  static constexpr float BaseOrthographicSize = 9.6f;
  static constexpr int MaxSquad = 20;
  static constexpr const char* ModelFolder = "MiniGames/Models/";
  static constexpr const char* MissingModel = "Mini Games modeli eksik: ";
  static constexpr int NoPointer = std::numeric_limits<int>::min();
  static const Engine::Vector3 Origin;

  // A view material: what the palette gives a colour name.
  struct Material {
    Engine::Color base;
    Engine::Color emission{0, 0, 0, 0};
  };
  // The colour name of a material name: up to the first blank, then up to the first dot.
  static std::string ColourName(std::string_view name);
  // The base colour of a colour name; any name not in the palette takes the default.
  static Material PaletteEntry(const std::string& colourName);
  // A decaying sine of `seconds` at `frequency`, mono at 22050 Hz.
  static Engine::AudioClip Tone(float frequency, float seconds);
  // The orthographic size that keeps the field in a view of this aspect (width / height).
  static float OrthographicSizeFor(float aspect);

  // Builds the stage for the game; a missing model stops it with MissingModel + its name.
  void Initialize(Core::MiniKind kind);
  // Draws the state; nothing once the stage is gone. A model first needed here and missing
  // stops it as Initialize does.
  void Render(const Core::MiniState& state);

  int TargetX() const { return targetX; }
  void SetTargetX(int value) { targetX = value; }
  // Aims at the screen point: inside the view, where the camera's ray through it meets the
  // stage's ground. Outside the view or off the ground, nothing changes.
  void Aim(Engine::Vector2 screenPoint);

  // What a test reads of the drawing.
  Engine::GameObject* Stage() const { return world.Get(); }
  Engine::Camera* StageCamera() const { return cameraView; }
  int VisibleSquad() const;
  std::vector<Engine::Vector3> SquadPositions() const;
  Engine::GameObject* Actor(int32_t id) const;
  Engine::GameObject* LandingWarning(int32_t id) const;
  int Bursts() const { return static_cast<int>(bursts.size()); }
  float FieldScale() const { return fieldScale; }
  float FieldOffset() const { return fieldOffset; }
  float HitFlashAlpha() const;
  const Engine::AudioClip& HitSound() const { return hitSound; }
  const Engine::AudioClip& ReflectSound() const { return reflectSound; }
  // The world depth of the ground seen at viewport height v (0 bottom, 1 top).
  float GroundZ(float v) const;
  // The stage point of a state position at a height.
  Engine::Vector3 Point(double x, double y, float height) const;

  void OnPointerDown(Engine::UI::PointerEventData& data) override;
  void OnInitializePotentialDrag(Engine::UI::PointerEventData& data) override;
  void OnBeginDrag(Engine::UI::PointerEventData& data) override;
  void OnDrag(Engine::UI::PointerEventData& data) override;
  void OnPointerUp(Engine::UI::PointerEventData& data) override;

  ~MiniGameView() override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  using MeshPart = std::pair<std::shared_ptr<const Engine::SimpleMesh>, std::string>;

  const Material& Mat(const std::string& name);
  Engine::GameObject& Shape(const std::shared_ptr<const Engine::SimpleMesh>& mesh, const char* name,
                            Engine::GameObject& parent, Engine::Vector3 position, Engine::Vector3 scale,
                            const std::string& colour, Engine::Quaternion rotation = Engine::Quaternion::Identity());
  void Paint(Engine::GameObject& object, const std::string& colour);
  const std::vector<MeshPart>& ModelMeshes(const std::string& name);
  Engine::GameObject& Model(const std::string& name, Engine::GameObject& parent);
  Engine::GameObject& NewActor(const Core::MiniBody& body, const Core::MiniState& state);
  Engine::GameObject& Gate(const Core::MiniBody& body);
  void Burst(Engine::Vector3 point);
  void Walk(Engine::GameObject& actor, int tick, int index, float scale);
  void FadeHitFlash();
  void Compose();
  bool ViewportPoint(Engine::Vector2 screenPoint, Engine::Vector2& viewport) const;

  std::map<int32_t, Engine::Handle<Engine::GameObject>> actors;
  std::map<std::string, Material> palette;
  std::vector<Engine::Handle<Engine::GameObject>> squad;
  struct FloorPiece {
    Engine::Handle<Engine::SceneTransform> transform;
    Engine::Handle<Engine::LitMeshRenderer> renderer;
    float built = 0;
  };
  std::vector<FloorPiece> floorPieces;
  std::map<std::string, std::vector<MeshPart>> modelMeshes;
  std::map<int32_t, Engine::Handle<Engine::GameObject>> healthBars;
  std::map<int32_t, Engine::Handle<Engine::GameObject>> landingWarnings;
  Engine::LineRenderer* weaponBeam = nullptr;
  Engine::Handle<Engine::GameObject> world;
  Engine::Handle<Engine::GameObject> hero;
  Engine::Handle<Engine::GameObject> shield;
  Engine::Handle<Engine::GameObject> perfect;
  Engine::Camera* cameraView = nullptr;
  std::shared_ptr<Engine::RenderTexture> target;
  Engine::UI::RawImage* display = nullptr;
  Engine::TextureId shown = Engine::NoTexture;
  std::map<std::string, Engine::TextureId> gateTexts;
  Core::MiniKind kind = Core::MiniKind::SealProtocol;
  int pointer = NoPointer;
  int32_t priorDamage = 0;
  Engine::Decimal priorHp;
  double impactUntil = 0;
  float fieldScale = 0.1f;
  float fieldOffset = 0;
  Engine::UI::Image* hitFlash = nullptr;
  Engine::AudioClip hitSound;
  Engine::AudioClip reflectSound;
  int32_t priorPerfect = 0;
  int targetX = 5000;
  std::vector<std::pair<Engine::Handle<Engine::GameObject>, double>> bursts;
  bool rendered = false;
};

}  // namespace QuarnHalvane::UI
