#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ui/hud/host/hud_feature.h"
#include "ui/screens/units/robot_production.h"

namespace Engine::UI {
class RectTransform;
}
namespace QuarnHalvane::Economy {
class BuildingInstance;
class ProductionLane;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy
namespace QuarnHalvane::Core {
struct UnitDefinition;
}

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class ColonyHud;
class ColonySpeedupRoad;
class CrateApproval;
class HudContext;
class HudEditGates;
class HudWidgets;
class SheetWidgets;
class UnitTexts;
struct UnitWorkChoice;

// The production and repair lanes of a producer building: an idle lane offers its unit, tier
// and amount with the start dock, a busy one its progress with speed-up, pause and collect. A
// local lane follows the unit production rules and saves; a server-owned lane goes as a lane
// command and never runs the local rules. While the robot lane is idle the Robot Foundry's
// production tab is the robot page.
class UnitOperations final : public HudFeature {
 public:
  static std::span<const HudFeatureRow> Rows();

  explicit UnitOperations(ColonyHud& hud);
  ~UnitOperations() override;

  // Tab 0 production, 1 repair.
  void OpenUnitOperations(const Economy::BuildingInstance* building, int32_t tab);
  // The speed-up sheet of the lane's job, back to these lanes on the same tab.
  void OpenUnitSpeedups(const Economy::BuildingInstance* building, const std::string& laneId, int32_t tab);
  void OpenRobotProduction(const Economy::BuildingInstance* building);
  RobotProduction& Robot() { return robot; }

  // A server-owned lane that runs (neither paused nor stalled), holds a job and has no time left.
  static bool ReadyFlag(const Economy::ProductionLane& lane, int64_t now);

 private:
  struct Drawing;
  struct LaneMark;

  // Reopens the lanes of the building found again by its unique id; closes the sheet when a
  // loaded colony took the building away.
  void Reopen(const std::string& uniqueId, int32_t tab);
  void Refresh(Drawing& drawing);
  // The lane as it stands now, when it is still as it was drawn and the sheet still shows.
  const Economy::ProductionLane* Unchanged(const Drawing& drawing, const std::string& laneId) const;
  // `action` on the drawing, while the sheet keeps it.
  static std::function<void()> OnDrawing(const std::shared_ptr<Drawing>& drawing,
                                         std::function<void(const std::shared_ptr<Drawing>&)> action);
  UnitWorkChoice& IdleChoice(const Economy::UnitProductionService& service,
                             const std::vector<const Core::UnitDefinition*>& eligible, const std::string& laneId,
                             bool repair);
  void DrawIdle(const std::shared_ptr<Drawing>& drawing, const Economy::ProductionLane& lane, bool footer);
  void DrawBusy(const std::shared_ptr<Drawing>& drawing, const Economy::ProductionLane& lane);
  void Step(const std::shared_ptr<Drawing>& drawing, const std::string& laneId, const std::string& what);
  void Start(const std::shared_ptr<Drawing>& drawing, const std::string& laneId);
  // Collect, or pause and resume, as the lane's owner has it done.
  void LaneAction(const std::shared_ptr<Drawing>& drawing, const std::string& laneId, bool collect);
  Economy::UnitProductionService* Service() const;

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  ColonyActionRoad& road;
  ColonySpeedupRoad& speedups;
  CrateApproval& crates;
  const HudEditGates& gates;
  UnitTexts& units;
  RobotProduction robot;
};

}  // namespace QuarnHalvane::UI
