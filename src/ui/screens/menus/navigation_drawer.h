#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "ui/hud/host/hud_feature.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace QuarnHalvane::Economy {
class ProductionLane;
}

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class CommandChrome;
class HudContext;
class HudResearchTexts;
class HudWidgets;
class SheetScope;
class SheetWidgets;

// The side panel over the colony view of what runs and what is ready, on three tabs: Status
// (builders, research, the producers' lanes, the colony's screens), Fleet (the march slots, the
// world and the alliance) and Tasks (missions and the daily check-in). The drawer sits on a canvas
// of its own and owns a SheetScope for each drawing, as the HUD host does for a sheet: every live
// row registers its refresh there, which the HUD's refresh runs while the drawer shows, and every
// control goes dark when the drawer is drawn anew or closed. The set of rows is fixed when a tab
// is drawn. The only command it sends is a lane's collection. Opening it always builds it anew;
// the tab shown last outlives the language rebuild, the drawer does not.
class NavigationDrawer final : public HudFeature {
 public:
  static constexpr int SortingOrder = 150;
  static constexpr int32_t StatusTab = 0;
  static constexpr int32_t FleetTab = 1;
  static constexpr int32_t TasksTab = 2;

  NavigationDrawer(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, CommandChrome& chrome,
                   const HudResearchTexts& research, ColonyActionRoad& actions);
  ~NavigationDrawer() override;
  NavigationDrawer(const NavigationDrawer&) = delete;
  NavigationDrawer& operator=(const NavigationDrawer&) = delete;

  void Build() override;

  // The chrome's drawer buttons: the tab already showing hides the drawer, any other draws it.
  void OpenCommandDrawer(int32_t tab);
  void ToggleDrawer();
  void DrawDrawer(int32_t selected);
  // A row whose status is `detail`, refreshed with the drawer; a tap hides the drawer and runs
  // the action (from the world map when it shows full screen).
  Engine::UI::Button* DrawerRow(const std::string& id, const std::string& title, const std::string& symbol,
                                std::function<std::string()> detail, std::function<void()> action);
  void RefreshDrawer();
  // RefreshDrawer, then the economy error line; the redraw after a collection from the drawer.
  void RefreshProductionDrawer();
  bool DrawerShowing() const;

  void DrawColonyOverview();
  void DrawWorldOverview();
  void DrawDailyOverview();
  void DrawResearchOverview();
  void DrawProducerOverview(const std::string& buildingId, const std::string& title);
  void DrawCollectionStatus();

  int32_t DrawerTab() const { return drawerTab; }
  Engine::UI::RectTransform* DrawerContent() const { return drawerContent.Get(); }
  size_t DrawerUpdateCount() const;

  // The DSSA row's status for the highest stage cleared (the next stage, or completed once the
  // last is cleared), and the alliance row's for the player's
  // membership (its local name, empty when it has none; none outside an alliance).
  static std::string DssaStatus(const HudContext& context, int32_t cleared);
  static std::string AllianceStatus(const HudContext& context, const std::optional<std::string>& membership);

 private:
  struct DrawnRows;

  // Runs the action only while the drawer it was drawn in is the current one and shows.
  std::function<void()> OnThisDrawer(std::function<void()> action) const;
  // Hides the drawer and lets its drawing go.
  void Close();
  // A live row's update, run with the drawer's refresh.
  void Live(std::function<void()> update);
  // The drawer's parts, top to bottom: the dimmed overlay on its own canvas, the panel, the
  // header's title and close control, the scrolling column of rows, and the tab rail.
  Engine::UI::RectTransform& Overlay(Engine::UI::RectTransform& safe);
  Engine::UI::RectTransform& Panel(Engine::UI::RectTransform& overlay);
  void HeaderControls(Engine::UI::RectTransform& header, int32_t selected, const std::function<void()>& dismiss);
  Engine::UI::RectTransform& Links(Engine::UI::RectTransform& panel);
  void DrawTabRail(Engine::UI::RectTransform& overlay);
  void DrawLaneGrid(const std::string& buildingId, bool repair);
  void DrawLaneCard(Engine::UI::RectTransform& grid, const std::string& buildingId, const Economy::ProductionLane& lane,
                    bool single, int32_t tab);
  std::function<void()> LaneTap(const std::string& buildingId, const std::string& laneId,
                                std::shared_ptr<std::string> displayedJob, int32_t tab);
  // Below a grid, the speed-up family's quick block for each running server-owned military lane.
  void DrawMilitaryQuickActions(const std::string& buildingId,
                                const std::vector<const Economy::ProductionLane*>& lanes);
  Engine::UI::Text& Caption(Engine::UI::RectTransform& parent, std::string name, const std::string& value, int size);

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  CommandChrome& chrome;
  const HudResearchTexts& research;
  ColonyActionRoad& actions;
  int32_t drawerTab = StatusTab;
  Engine::Handle<Engine::UI::RectTransform> drawerContent;
  // The drawing shown; its rows are kept by the scope and found through `drawn` while it lives.
  std::unique_ptr<SheetScope> scope;
  std::weak_ptr<DrawnRows> drawn;
};

}  // namespace QuarnHalvane::UI
