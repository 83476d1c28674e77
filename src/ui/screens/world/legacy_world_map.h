#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace Engine {
class GameObject;
}

namespace QuarnHalvane::UI {

class HudContext;
class HudWidgets;
class SheetWidgets;
class WorldMiniMap;

// The sheet of the colony's local world: the map view over a toolbar and a filter row, with the
// MAP button whose mini-map opens the large one over the sheet's rows. The markers are built
// once at opening from the atlas, the world map and the colony. It answers the hooks that open
// the world map and that read and set where it looks, and gives the view the HUD's input gate.
class LegacyWorldMap final : public HudFeature {
 public:
  LegacyWorldMap(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet);
  LegacyWorldMap(const LegacyWorldMap&) = delete;
  LegacyWorldMap& operator=(const LegacyWorldMap&) = delete;

  static constexpr float HomeZoom = 5;
  static constexpr float MiniMapZoom = 22;
  // The MAP button shows below this zoom.
  static constexpr float MiniMapButtonZoom = 14;

  void ShowLegacyWorldMap();
  // The large mini-map card over the sheet's rows, as large as they show; a tap on it goes there.
  void ShowWorldAtlasCard();
  // Atlas water and guns, the centre, the world's objects but colonies, the creatures shown at
  // the colony's Command Centre level and the home colony, in that order.
  std::vector<WorldAtlasGraphic::MarkerRef> LegacyMarkers() const;
  // "Raider" / "Akıncı", "Guardian" / "Muhafız", anything else "Warship" / "Muharip".
  std::string VariantTitle(int32_t variant) const;

  // The view of the open world sheet; null without one, also in the frame its sheet closed.
  WorldAtlasGraphic* AtlasView() const;
  const WorldAtlasGraphic::MarkerRef& MapSelection() const { return mapSelection; }

 private:
  void FocusHome();
  void BuildToolbar(Engine::GameObject& sheet, int index);
  void BuildFilters(Engine::GameObject& sheet, int index);
  void BuildMapButton(Engine::UI::RectTransform& viewport);
  void ShowMapButton();
  bool InputBlocked() const;

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  Engine::Handle<WorldAtlasGraphic> atlasView;
  Engine::Handle<Engine::GameObject> mapButton;
  WorldAtlasGraphic::MarkerRef mapSelection;
};

}  // namespace QuarnHalvane::UI
