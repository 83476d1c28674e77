#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::Fleets {
struct FleetUnitRequest;
}  // namespace QuarnHalvane::Fleets

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class HudContext;
class HudEditGates;
class SheetWidgets;
class SheetTicket;

// The sheet in which the player fills one march slot, or the garrison, with ready units and a
// captain outside any mission. A march slot's change is a colony command with a server, else the
// fleet rules apply it and the game is saved; the garrison is always local. The sheet is drawn
// again after every change and whenever what it shows changed elsewhere, keeping its scroll.
class FleetEditor final : public HudFeature {
 public:
  FleetEditor(HudContext& context, SheetWidgets& sheet, ColonyActionRoad& actions, const HudEditGates& gates);
  FleetEditor(const FleetEditor&) = delete;
  FleetEditor& operator=(const FleetEditor&) = delete;

  // `back` none: back to the fleets sheet, or the defence sheet for the garrison. A slot
  // outside the slots opens nothing.
  void OpenFleetEditor(int32_t index, bool garrison, const std::string& message, std::function<void()> back);
  // Draws the editor again with the notice, at its scroll, only while `opened` is the open sheet.
  void RefreshFleetEditor183(int32_t index, bool garrison, const std::string& notice, std::function<void()> back,
                             const SheetTicket& opened);

  // How many hulls Fill adds: as many ready ones as the free tonnage holds. A hull that weighs
  // nothing is limited by the ready count alone; a weight that is not a number adds none.
  static int32_t FillCount(int32_t ready, double capacity, double used, double tonnagePerHull);

 private:
  struct Sheet;

  void Draw(const std::shared_ptr<Sheet>& state, const std::string& message);
  void Units(const std::shared_ptr<Sheet>& state);
  void CaptainPicker(const std::shared_ptr<Sheet>& state);
  void Buttons(const std::shared_ptr<Sheet>& state);
  std::vector<Fleets::FleetUnitRequest> Requests(const Sheet& state) const;
  bool Current(const Sheet& state) const;
  bool CanChange(const Sheet& state) const;
  void ChangeUnits(Sheet& state, const std::string& unitId, int32_t tier, int32_t delta);
  void ChangeCaptain(Sheet& state, const std::string& captainId);
  void Release(Sheet& state);
  // Saves and draws again with the result's notice.
  void Applied(const Sheet& state, std::string_view resultName);
  std::function<void()> Redraw(const Sheet& state);

  HudContext& context;
  SheetWidgets& sheet;
  ColonyActionRoad& actions;
  const HudEditGates& gates;
};

}  // namespace QuarnHalvane::UI
