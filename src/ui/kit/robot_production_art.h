#pragma once

#include <memory>

#include "engine/ui/graphic.h"

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::UI {

// A robot tier's illustration fitted into the rectangle in the graphic's colour; nothing
// while the picture is missing.
class RobotProductionArt final : public Engine::UI::Graphic {
 public:
  static constexpr int TierCount = 10;

  // "Robots128/t01" … "t10" for the tier clamped to 1..10, kept once found; a missing
  // picture is asked for again next time.
  static std::shared_ptr<const Engine::Sprite> Load(int value);
  // Forgets the kept illustrations (a new loader, tests).
  static void ClearCache();

  int Tier() const { return tier; }
  // Clamped to 1..10.
  void SetTier(int value);
  std::shared_ptr<const Engine::Sprite> Illustration() const { return Load(tier); }

  Engine::TextureId MainTexture() const override;

 protected:
  void Awake() override;
  // Asks for the illustration every frame, so one that appears is drawn at once.
  void Update() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  int tier = 1;
  std::shared_ptr<const Engine::Sprite> shown;
};

}  // namespace QuarnHalvane::UI
