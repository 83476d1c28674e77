#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "economy/buildings/building_action_result.h"
#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::Core {
struct BuildingDefinition;
}  // namespace QuarnHalvane::Core
namespace QuarnHalvane::Economy {
class BuildingInstance;
class BuildingManager;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class CrateApproval;
class HudContext;
class HudEditGates;
class SheetWidgets;

// How a building is built and raised from the HUD: the construction sheet of a kind the colony
// has not placed, the top of every placed building's sheet, and the action dock both share,
// which always says what the next step costs, how long it takes and why it cannot start yet.
// A sheet keeps its building by unique id: a snapshot that replaces the colony's buildings
// while it is open leaves no dangling building behind, and closes the sheet of one that went.
class ConstructionScreen final : public HudFeature {
 public:
  static constexpr float HeroHeight = 160;

  ConstructionScreen(HudContext& context, SheetWidgets& sheet, const HudEditGates& gates, ColonyActionRoad& road,
                     CrateApproval& crates);
  ConstructionScreen(const ConstructionScreen&) = delete;
  ConstructionScreen& operator=(const ConstructionScreen&) = delete;

  // The sheet of a kind that is not placed; null opens the "not defined" sheet. A flexible
  // resource kind goes to the resource facility screen when that screen has joined.
  void OpenConstruction(const Core::BuildingDefinition* definition);
  // Draws the top of a placed building's sheet into the open sheet and installs its refresh;
  // `reopen` redraws the page after a change of level or work (none: the building's own sheet).
  void BuildingSummary(const Economy::BuildingInstance& building, std::function<void()> reopen = {});
  // Draws the dock (pinned below the sheet's rows) and returns the refresh that keeps it
  // current; the caller installs it and runs it once. No building is a construction.
  std::function<void()> FacilityAction(const Core::BuildingDefinition& definition,
                                       const Economy::BuildingInstance* building, std::function<void()> reopen);
  void BuildingHero(std::string_view id, int32_t level, int32_t might) const;
  void BuilderStatus() const;

  std::string BuildReason(Economy::BuildingActionResult result) const;
  // Every specific line that explains the refusal, then at most one closing line.
  std::string ConstructionReason(const Core::BuildingDefinition& definition, int32_t target,
                                 Economy::BuildingActionResult result) const;
  // "building:{unique id}:{level + 1}:{countdown start}" while the building works; else none.
  static std::optional<std::string> BuildingWorkId(const Economy::BuildingInstance* building);

 private:
  struct Facility;
  void Refresh(Facility& facility);
  void Press(Facility& facility);
  Economy::BuildingManager* Manager() const;

  HudContext& context;
  SheetWidgets& sheet;
  const HudEditGates& gates;
  ColonyActionRoad& road;
  CrateApproval& crates;
};

}  // namespace QuarnHalvane::UI
