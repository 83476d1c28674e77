#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::Economy {
class BuildingInstance;
class BuildingManager;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class ConstructionScreen;
class HudContext;
class SheetWidgets;

// The one road into a building's screen: a placed building, a building type or the list of
// every placed type. It decides, on the type id alone, between the dedicated screens (each a
// hook, so a building whose screen has not joined yet gets the generic sheet) and the generic
// sheet: the construction summary and the extra buttons of its type, a button whose screen is
// missing drawn disabled. It keeps no state; its sheets keep buildings by unique id, so a
// building that went away closes the sheet instead of being shown stale.
class BuildingRouting final : public HudFeature {
 public:
  BuildingRouting(HudContext& context, SheetWidgets& sheet, ConstructionScreen& construction);
  BuildingRouting(const BuildingRouting&) = delete;
  BuildingRouting& operator=(const BuildingRouting&) = delete;

  // Nothing for no building.
  void ShowBuilding(const Economy::BuildingInstance* building);
  void OpenBuildingType(const std::string& id);
  void OpenBuildings();

 private:
  // The screen of the building's type, or the generic sheet.
  void Route(const Economy::BuildingInstance& building);
  void GenericSheet(const Economy::BuildingInstance& building);
  void ExtraButtons(const Economy::BuildingInstance& building, const std::function<void()>& back);
  bool HasProductionLane(std::string_view typeId) const;
  // Runs the action only while the sheet it was drawn on is still the open one.
  std::function<void()> OnThisSheet(std::function<void()> action) const;
  // Shows the building again when it is still placed; else closes the sheet.
  void Reshow(const std::string& uniqueId);
  Economy::BuildingManager* Manager() const;

  HudContext& context;
  SheetWidgets& sheet;
  ConstructionScreen& construction;
};

}  // namespace QuarnHalvane::UI
