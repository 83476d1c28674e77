#pragma once

#include <cstdint>
#include <string>

#include "core/save/defense_repair_save_data.h"
#include "defence/defense_repair_service.h"
#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::Economy {
class BuildingInstance;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class CostWidgets;
class CrateApproval;
class HudContext;
class HudEditGates;
class SheetScope;
class SheetWidgets;

// The colony's structures with their health and the repair of one of them, and the fusion
// reactor's overdrive below its sheet. The repair and the overdrive are the colony's rules; these
// screens quote them, send them along the action road and, offline, apply them once and save.
// The defence sheet redraws whole when a repair starts or ends; otherwise its cards update in
// place.
class DefenseScreen final : public HudFeature {
 public:
  static constexpr float CardHeight = 170;
  // The card's height by what it shows: full health (no button), no cost grid, a cost grid.
  static constexpr float FullHealthHeight = 122;
  static constexpr float NoCostHeight = 184;
  static constexpr float CostHeight = 280;

  DefenseScreen(HudContext& context, SheetWidgets& sheet, CostWidgets& costs, const HudEditGates& gates,
                ColonyActionRoad& road, CrateApproval& crates);
  DefenseScreen(const DefenseScreen&) = delete;
  DefenseScreen& operator=(const DefenseScreen&) = delete;

  void OpenDefense();
  // Appends the overdrive to the open sheet when the building's level has one.
  void DrawFusionOverdrive(const Economy::BuildingInstance* building);

  // "DefenseStructure_" + the target's name + the tower index.
  static std::string StructureName(Core::DefenseRepairTarget target, int32_t index);
  // "RepairStructure:" + the target's name + ":" + the tower index.
  static std::string RepairButtonName(Core::DefenseRepairTarget target, int32_t index);
  // The note under a structure for its quote.
  std::string RepairNote(Defence::DefenseRepairResult result, bool canPay, int64_t seconds) const;

 private:
  struct Sheet;
  struct Structure;
  struct Overdrive;
  // The sheet's parts, top to bottom: the garrison's and Defense Control's buttons, the running
  // repair's status and a card per structure with health.
  void Actions(SheetScope& scope, bool hasDefenseControl);
  void RepairStatus(Sheet& drawing);
  void DrawStructure(SheetScope& scope, Core::DefenseRepairTarget target, int32_t index, std::string title);
  void RefreshStructure(Structure& structure) const;
  void RefreshSheet(Sheet& drawing);
  void Repair(Core::DefenseRepairTarget target, int32_t index);
  void RefreshOverdrive(Overdrive& section);
  void StartOverdrive(const std::string& uniqueId);
  void Reshow(const std::string& uniqueId);

  HudContext& context;
  SheetWidgets& sheet;
  CostWidgets& costs;
  const HudEditGates& gates;
  ColonyActionRoad& road;
  CrateApproval& crates;
};

}  // namespace QuarnHalvane::UI
