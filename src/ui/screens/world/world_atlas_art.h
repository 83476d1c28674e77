#pragma once

#include <array>
#include <memory>

#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/ui/graphic.h"

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::UI {

class WorldAtlasGraphic;

// The sprite layer of the frontier map: ground decorations and the markers' sprites from one
// sheet of 16 pictures. No screen makes it yet (the world screens still set the markers'
// SpriteIndex); without a view or the sheet it draws nothing.
class WorldAtlasArt final : public Engine::UI::Graphic {
 public:
  static constexpr const char* SheetPath = "World/Frontier049/sprites";
  // The sheet's side in pixels; the regions are measured from its top-left corner.
  static constexpr float SheetSize = 1254;
  static constexpr int SpriteCount = 16;
  static constexpr std::array<Engine::Rect, SpriteCount> Regions = {{
      {0, 0, 365, 348},
      {368, 62, 280, 279},
      {670, 0, 254, 342},
      {937, 57, 317, 271},
      {0, 350, 307, 280},
      {326, 337, 315, 292},
      {657, 345, 280, 295},
      {944, 335, 310, 306},
      {0, 646, 322, 286},
      {330, 635, 311, 306},
      {650, 645, 295, 287},
      {948, 667, 306, 265},
      {0, 938, 317, 303},
      {327, 941, 311, 313},
      {641, 962, 306, 284},
      {956, 936, 298, 318},
  }};
  // Decorations show from this zoom.
  static constexpr float DecorationZoom = 3;

  WorldAtlasGraphic* View() const;
  void SetView(WorldAtlasGraphic* value);

  // The sprite's quad of width `size` standing on the point (its foot 23 % up the picture):
  // false when it lies wholly outside the rect or has no finite size or point; the index is
  // clamped to the sheet.
  static bool SpriteQuad(int index, float size, Engine::Vector2 point, const Engine::Rect& rect,
                         std::array<Engine::Vector2, 4>& corners, std::array<Engine::Vector2, 4>& uvs);

  Engine::TextureId MainTexture() const override;

 protected:
  void Update() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  const Engine::Sprite* Sheet();

  Engine::Handle<WorldAtlasGraphic> view;
  std::shared_ptr<const Engine::Sprite> atlas;
  bool atlasAsked = false;
  Engine::Vector2 lastCentre;
  float lastZoom = 0;
  int64_t lastRevision = -1;
};

}  // namespace QuarnHalvane::UI
