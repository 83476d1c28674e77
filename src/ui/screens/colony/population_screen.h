#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "economy/population/population_allocation.h"
#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::Economy {
class PopulationService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class HudContext;
class HudEditGates;
class HudWidgets;
class SheetScope;
class SheetWidgets;

// The population against its capacity and its growth, and the split of the population's bonus
// among the roles: a draft the player moves in steps of 5 % and applies whole. The draft lives in
// the allocation and is saved at every step; the sheet holds none of its own.
class PopulationScreen final : public HudFeature {
 public:
  static constexpr int32_t Step = 5;
  static constexpr Engine::Color CapacityColour{0.25f, 0.85f, 0.48f, 1};
  // The roles shown, in this order; role 3, the nurses, is not.
  static constexpr std::array<int32_t, 4> ShownRoles{0, 1, 2, 4};

  PopulationScreen(HudContext& context, SheetWidgets& sheet, HudWidgets& widgets, const HudEditGates& gates,
                   ColonyActionRoad& road);
  PopulationScreen(const PopulationScreen&) = delete;
  PopulationScreen& operator=(const PopulationScreen&) = delete;

  void OpenPopulation();
  // Moves the role's draft share by `delta` within 0..100, saves and refreshes the open sheet;
  // nothing while edits are blocked.
  void ChangePopulation(int32_t role, int32_t delta);
  void OpenPopulationInfo();

  // The apply button's caption for the allocation's check now.
  std::string ApplyCaption(Economy::PopulationApplyResult result, int64_t readyAt, int64_t now) const;
  std::string RoleName(int32_t role) const;
  std::string BonusLabel(int32_t role) const;

 private:
  // The sheet's parts, top to bottom; each binds its live values to the scope.
  void Overview(SheetScope& scope);
  void RoleCard(SheetScope& scope, int32_t role);
  void AllocationSum(SheetScope& scope);
  void Actions(SheetScope& scope);
  const Economy::PopulationService* Population() const;
  const Economy::PopulationAllocation* Allocation() const;
  void Revert();
  void Apply();
  void RunRefresh() const;

  HudContext& context;
  SheetWidgets& sheet;
  HudWidgets& widgets;
  const HudEditGates& gates;
  ColonyActionRoad& road;
};

}  // namespace QuarnHalvane::UI
