#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class HudContext;
class HudEditGates;
class SheetTicket;
class SheetWidgets;

// The sheet of the active roster: the at most five owned captains that fleets and the garrison
// may use. A change is a colony command with a server, else the roster rule applies and saves it;
// the sheet is drawn again after it, and whenever the roster or a captain's duty changed, at the
// same scroll.
class DutyRoster final : public HudFeature {
 public:
  DutyRoster(HudContext& context, SheetWidgets& sheet, ColonyActionRoad& actions, const HudEditGates& gates);
  DutyRoster(const DutyRoster&) = delete;
  DutyRoster& operator=(const DutyRoster&) = delete;

  void OpenDutyRoster(std::function<void()> back, const std::optional<std::string>& notice);
  void RefreshDutyRoster183(std::function<void()> back, const std::optional<std::string>& notice,
                            const SheetTicket& opened);

 private:
  struct Sheet;

  void Change(const Sheet& state, const std::string& captainId);

  HudContext& context;
  SheetWidgets& sheet;
  ColonyActionRoad& actions;
  const HudEditGates& gates;
};

// What the roster sheet was drawn from, as compact JSON: the player, the active roster and
// every owned captain's availability. Only equality is meaningful.
std::string DutyRosterState183(const HudContext& context);

}  // namespace QuarnHalvane::UI
