#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/ui/graphic.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace Engine {
struct Sprite;
namespace UI {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine

namespace QuarnHalvane::UI {

class HudSymbol;

// The frontier map's far-off markers as flat rounded symbols: one a marker the view shows while
// its symbol has not faded into its model, shrunk where crowded, rimmed by its relation to the
// player, the player's own and the selected drawn on top. It lives on the view's layer
// "WorldSymbols" and lays itself out in the late frame; the view's tap asks its Hit first.
//
// Crowding looks only at the 3 × 3 cells of a 48-unit grid around each symbol, and the lists and
// the grid keep their storage, so a frame that shows what the last one did allocates nothing.
class WorldAtlasSymbols final : public Engine::Behaviour {
 public:
  using Marker = WorldAtlasGraphic::Marker;
  using MarkerRef = WorldAtlasGraphic::MarkerRef;

  static constexpr float CellSize = 48;
  // A neighbour this near makes a symbol the smallest size.
  static constexpr float CrowdedDistance = 24;
  // A symbol fainter than this cannot be tapped: the tap goes on to the stage.
  static constexpr float TappableAlpha = 0.15f;
  static constexpr float TapRadius = 22;
  static constexpr std::string_view CreaturePictures = "World/Frontier052/Search/";
  static constexpr std::string_view DefaultCreature = "Scuttler";

  // A picture turned about its centre in the view's plane: the ship art points along its route.
  class Picture final : public Engine::UI::Graphic {
   public:
    const std::shared_ptr<const Engine::Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<const Engine::Sprite> value);
    // Degrees, counter-clockwise.
    float Rotation() const { return rotation; }
    void SetRotation(float degrees);
    Engine::TextureId MainTexture() const override;

   protected:
    void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

   private:
    std::shared_ptr<const Engine::Sprite> sprite;
    float rotation = 0;
  };

  // One pooled symbol's parts; none of them takes pointer hits.
  struct Symbol {
    Engine::UI::RectTransform* Root = nullptr;
    Engine::UI::CanvasGroup* Fade = nullptr;
    Engine::UI::Image* Rim = nullptr;
    Engine::UI::Image* Fill = nullptr;
    HudSymbol* Art = nullptr;
    Picture* Preview = nullptr;
    Engine::UI::Image* Accent = nullptr;
    Engine::UI::Image* Badge = nullptr;
    Engine::UI::Text* Level = nullptr;
    // None while hidden.
    MarkerRef Marker;
    // Where and how it was shown this frame, in the view's units.
    Engine::Vector2 Point;
    float Size = 0;
    float Alpha = 0;
    int Priority = 0;
    int LevelShown = 0;
  };

  WorldAtlasGraphic* View() const;
  void SetView(WorldAtlasGraphic* value);
  int VisibleCount() const { return used; }
  // The shown symbols are the first VisibleCount, in drawing order (the most important last).
  const std::vector<Symbol>& Pool() const { return pool; }
  // The marker of the symbol under the view's point: the nearest within its half size (at least
  // 22), the more important of two as near, the one drawn first of two as important.
  MarkerRef Hit(Engine::Vector2 point) const;
  // The HUD icon a symbol shows when it has no picture.
  static std::string_view Icon(const Marker& marker);

  // Lays the symbols out over the view as it is now; the late frame runs it.
  void Layout();

 protected:
  void LateUpdate() override;

 private:
  struct Entry {
    const MarkerRef* marker = nullptr;
    int priority = 0;
    int order = 0;
    Engine::Vector2 point;
    float opacity = 0;
  };
  // A cell of the crowding grid and the last entry filed in it.
  struct Cell {
    int64_t key = 0;
    int head = -1;
  };

  void IndexCells();
  int CellHead(int64_t key) const;
  float NearestSquared(size_t index) const;
  Symbol& Take();
  void Show(Symbol& symbol, const Entry& entry, float size);
  std::shared_ptr<const Engine::Sprite> PictureFor(const Marker& marker, bool& ship);

  Engine::Handle<WorldAtlasGraphic> view;
  std::vector<Symbol> pool;
  int used = 0;
  std::vector<Entry> ordered;
  // Open addressing over the frame's cells, a power of two at least twice the entries.
  std::vector<Cell> cells;
  size_t tableMask = 0;
  std::vector<int> nextInCell;
  // Pictures by texture key, kept also when missing.
  std::map<std::string, std::shared_ptr<const Engine::Sprite>, std::less<>> previews;
  std::optional<std::shared_ptr<const Engine::Sprite>> colonyPreview;
  std::array<std::optional<std::shared_ptr<const Engine::Sprite>>, 8> shipPreviews;
};

}  // namespace QuarnHalvane::UI
