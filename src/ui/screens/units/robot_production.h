#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/math_types.h"
#include "ui/hud/pages/unit_lane_page.h"

namespace Engine::UI {
class RectTransform;
}  // namespace Engine::UI
namespace QuarnHalvane::Economy {
class BuildingInstance;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class ColonyHud;
class HudContext;
class HudWidgets;
class RobotProductionArt;
class SheetScope;
class SheetWidgets;
class UnitTexts;

// The Robot Foundry's production page while its robot lane is idle: the unit lane page with the
// tier's robot between the tier arrows, the tier on a slider with a mark per tier, and the amount
// on a slider and steppers that repeat while held. Once the lane is busy it hands over to the
// lanes sheet through `openOperations`.
class RobotProduction {
 public:
  static constexpr Engine::Color StartOn = UnitLanePage::StartOn;
  static constexpr Engine::Color StartOff = UnitLanePage::StartOff;
  static constexpr Engine::Color MarkInk{0.08f, 0.16f, 0.23f, 1};
  static constexpr Engine::Color TrackColour{0.06f, 0.14f, 0.22f, 1};

  RobotProduction(ColonyHud& hud, std::function<void(const Economy::BuildingInstance*, int32_t)> openOperations);
  ~RobotProduction();
  RobotProduction(const RobotProduction&) = delete;
  RobotProduction& operator=(const RobotProduction&) = delete;

  void OpenRobotProduction(const Economy::BuildingInstance* building);

  // "RobotArt", `height` high, drawing the tier's robot; not a touch target.
  static RobotProductionArt& RobotArt(Engine::UI::RectTransform& parent, int32_t tier, float height);

  // How often the state was recomputed (the bench watches it).
  int64_t StateUpdates() const { return stateUpdates; }
  // Runs the open page's refresh once; nothing without one.
  void RefreshOpenPage();

 private:
  struct Controls;
  const Economy::BuildingInstance* FindBuilding(const std::string& uniqueId) const;
  void Tabs(const std::string& uniqueId);
  UnitLanePage::Spec PageSpec(const std::string& uniqueId, const std::string& laneId, int32_t tierCount,
                              const std::weak_ptr<Controls>& controls);
  void Hero(Engine::UI::RectTransform& rows, const std::shared_ptr<Controls>& controls, int32_t tier);
  void TierControl(Engine::UI::RectTransform& rows, const std::shared_ptr<Controls>& controls,
                   const std::shared_ptr<UnitLanePage>& page);
  void AmountCard(Engine::UI::RectTransform& rows, const std::shared_ptr<Controls>& controls,
                  const std::shared_ptr<UnitLanePage>& page);
  void Dock(const SheetScope& scope, const std::shared_ptr<UnitLanePage>& page);
  void Start(UnitLanePage& page);

  ColonyHud& hud;
  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  ColonyActionRoad& road;
  UnitTexts& units;
  std::function<void(const Economy::BuildingInstance*, int32_t)> openOperations;
  std::weak_ptr<UnitLanePage> open;
  int64_t stateUpdates = 0;
};

}  // namespace QuarnHalvane::UI
