#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
}

namespace QuarnHalvane::UI {

class HudContext;
class HudWidgets;
class SheetWidgets;
class WorldMiniMap;

// The sheet of the colony's local world: the map view over a toolbar and a filter row, with the
// MAP button whose mini-map opens the large one over the sheet's rows, and below them the world
// overview or the card of a tapped marker. The markers are built once at opening from the
// atlas, the world map, the gathering nodes and the colony. It answers the hooks that open the
// world map and that read and set where it looks, and gives the view the HUD's input gate. The
// target card also serves the frontier's colony and fleet markers, drawn into its card.
class LegacyWorldMap final : public HudFeature {
 public:
  LegacyWorldMap(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet);
  LegacyWorldMap(const LegacyWorldMap&) = delete;
  LegacyWorldMap& operator=(const LegacyWorldMap&) = delete;

  static constexpr float HomeZoom = 5;
  static constexpr float MiniMapZoom = 22;
  // The MAP button shows below this zoom.
  static constexpr float MiniMapButtonZoom = 14;
  // Where a shortcut of the overview looks at its target.
  static constexpr float FocusZoom = 6;

  void ShowLegacyWorldMap();
  // The large mini-map card over the sheet's rows, as large as they show; a tap on it goes there.
  void ShowWorldAtlasCard();
  // What the frontier screen lends the target card when a marker of its own is selected.
  struct FrontierCard {
    // The frontier's view while it is the open sheet; null otherwise.
    std::function<WorldAtlasGraphic*()> view;
    std::function<void()> clear;
    std::function<void()> overview;
  };
  void SetFrontierCard(FrontierCard calls) { frontier = std::move(calls); }
  // The mission block of resource and creature markers.
  void SetWorldMission(std::function<void(const WorldAtlasGraphic::MarkerRef&)> draw) {
    worldMission = std::move(draw);
  }

  // Atlas water and guns, the centre, the world's objects but colonies, the creatures shown at
  // the colony's Command Centre level, the gathering nodes and the home colony, in that order.
  std::vector<WorldAtlasGraphic::MarkerRef> LegacyMarkers() const;
  // "Raider" / "Akıncı", "Guardian" / "Muhafız", anything else "Warship" / "Muharip".
  std::string VariantTitle(int32_t variant) const;

  // Shortcuts to the nearest node of each resource and creature, the gathering fleets,
  // exploration and settlements, in the sheet's rows.
  void WorldOverview();
  // Focuses the nearest node of the resource that still holds some; nothing without one.
  void FindWorldResource(const std::string& resourceId);
  // Focuses the first marker of the kind and id at zoom 6 and opens its card.
  void FocusWorld(const std::string& kind, int32_t id);
  // The card of a marker of this map, or of the frontier's while the frontier is open.
  void SelectWorldTarget(const WorldAtlasGraphic::MarkerRef& marker);
  // Draws the selected marker's card again (after a mission action); nothing without one.
  void RedrawWorldTarget();
  // Runs `open` so that the sheet it opens goes back to this map, where it looks now.
  void FromLocalWorld(const std::function<void()>& open);

  // The last mission action's result, shown at the top of the card; and the chosen march slot.
  const std::string& WorldMessage() const { return worldMessage; }
  void SetWorldMessage(std::string value) { worldMessage = std::move(value); }
  int32_t WorldFleet() const { return worldFleet; }
  void SetWorldFleet(int32_t value) { worldFleet = value; }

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
  // Empties the rows below the tools (or the frontier's card) and drops their live update.
  void ClearWorldDetails(bool onFrontier);
  bool SheetOpen() const;
  std::optional<WorldMapFocus> Looking() const;
  // Opens the map again, looking where it looked.
  void Reopen(const std::optional<WorldMapFocus>& focus);
  void OpenSettlements();
  // Off while no settlement panel answers.
  void GateSettlements(Engine::UI::Button* button);

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  Engine::Handle<WorldAtlasGraphic> atlasView;
  Engine::Handle<Engine::GameObject> mapButton;
  WorldAtlasGraphic::MarkerRef mapSelection;
  SheetTicket sheetTicket;
  FrontierCard frontier;
  std::function<void(const WorldAtlasGraphic::MarkerRef&)> worldMission;
  std::string worldMessage;
  int32_t worldFleet = 0;
};

}  // namespace QuarnHalvane::UI
