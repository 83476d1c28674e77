#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/ui/graphic.h"

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::UI {

// A ship class's picture: its illustration fitted into the rectangle, or a flat silhouette in
// fixed colours when the class has none (the robot never has one). Classes: 0 raider,
// 1 guardian, 2 warship, 3 hauler, 4 robot, 5 salvager, 6 spy drone, 7 ark; −1 unknown, which
// draws the combat hull.
class ShipyardShipArt final : public Engine::UI::Graphic {
 public:
  static constexpr int ClassCount = 8;
  // The names of the illustrations under "Ships204/" (and, for the three combat classes, the
  // older "Ships119/"); the robot has none.
  static constexpr std::array<std::string_view, ClassCount> ArtNames = {"raider", "guardian", "warship",   "hauler",
                                                                        "",       "salvager", "spy-drone", "ark"};

  // The art class of a unit id, −1 when it has none. A tier after an at-sign must be written
  // as plain digits from 1 to 10, and the ark only has tier 1; the rest must match exactly.
  static int ClassForUnit(std::string_view unitId);
  // The class's illustration: "Ships204/" + its name, kept once found; else, for the combat
  // classes, "Ships119/" + its name, asked for afresh every time; else none.
  static std::shared_ptr<const Engine::Sprite> LoadIllustration(int index);
  static std::shared_ptr<const Engine::Sprite> LoadIllustration(std::string_view unitId);
  // Forgets the kept illustrations (a new loader, tests).
  static void ClearCache();

  int ClassIndex() const { return classIndex; }
  void SetClassIndex(int value);
  std::shared_ptr<const Engine::Sprite> Illustration() const { return LoadIllustration(classIndex); }

  // The illustration the mesh was built with, or none (untextured: the silhouette).
  Engine::TextureId MainTexture() const override;

 protected:
  void Awake() override;
  // Asks for the illustration every frame, so one that appears, or goes, is drawn at once.
  void Update() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  int classIndex = -1;
  std::shared_ptr<const Engine::Sprite> shown;
};

}  // namespace QuarnHalvane::UI
