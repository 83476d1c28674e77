#pragma once

#include <functional>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::UI {

class HudContext;
class SheetScope;
class SheetWidgets;

// The colony's Might and where it comes from, live, with the ways to raise it: the buildings
// list and the research. Opened from the commander profile with the way back there.
class ColonyPowerScreen final : public HudFeature {
 public:
  ColonyPowerScreen(HudContext& context, SheetWidgets& sheet);
  ColonyPowerScreen(const ColonyPowerScreen&) = delete;
  ColonyPowerScreen& operator=(const ColonyPowerScreen&) = delete;

  void OpenColonyPower207(std::function<void()> back);

 private:
  void Totals(SheetScope& scope);
  void Explanation();
  void WaysToRaise(SheetScope& scope, const std::function<void()>& back);

  HudContext& context;
  SheetWidgets& sheet;
};

}  // namespace QuarnHalvane::UI
