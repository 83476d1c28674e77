#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/math_types.h"

namespace Engine::UI {
class RectTransform;
class Slider;
}  // namespace Engine::UI
namespace QuarnHalvane::Economy {
class BuildingInstance;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class ColonyHud;
class CostWidgets;
class CrateApproval;
class HudContext;
class HudEditGates;
class HudWidgets;
class RobotProductionArt;
class SheetWidgets;
class UnitTexts;

// The Robot Foundry's production page while its robot lane is idle: a tier and an amount on
// sliders and steppers, the tier's art, cost and duration, and the start. Once the lane is busy
// it hands over to the lanes sheet through `openOperations`.
class RobotProduction {
 public:
  static constexpr Engine::Color StartOn{0.12f, 0.40f, 0.29f, 1};
  static constexpr Engine::Color StartOff{0.26f, 0.29f, 0.32f, 1};
  static constexpr Engine::Color MarkInk{0.08f, 0.16f, 0.23f, 1};
  static constexpr Engine::Color TrackColour{0.06f, 0.14f, 0.22f, 1};

  RobotProduction(ColonyHud& hud, std::function<void(const Economy::BuildingInstance*, int32_t)> openOperations);
  ~RobotProduction();
  RobotProduction(const RobotProduction&) = delete;
  RobotProduction& operator=(const RobotProduction&) = delete;

  void OpenRobotProduction(const Economy::BuildingInstance* building);

  // "RobotArt", `height` high, drawing the tier's robot; not a touch target.
  static RobotProductionArt& RobotArt(Engine::UI::RectTransform& parent, int32_t tier, float height);
  // A whole-number slider from min to max on an invisible hit panel named `name`.
  static Engine::UI::Slider& RobotSlider(Engine::UI::RectTransform& parent, std::string name, int32_t min, int32_t max,
                                         Engine::Color accent);

  // How often the state was recomputed (the bench watches it).
  int64_t StateUpdates() const { return stateUpdates; }
  // Runs the open page's refresh once; nothing without one.
  void RefreshOpenPage();

 private:
  struct Page;
  void RefreshChoice(Page& page);
  void UpdateState(Page& page);
  void Refresh(Page& page);
  void Start(const std::shared_ptr<Page>& page);
  Economy::UnitProductionService* Service() const;

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  CostWidgets& costs;
  ColonyActionRoad& road;
  CrateApproval& crates;
  const HudEditGates& gates;
  UnitTexts& units;
  std::function<void(const Economy::BuildingInstance*, int32_t)> openOperations;
  std::weak_ptr<Page> open;
  int64_t stateUpdates = 0;
};

}  // namespace QuarnHalvane::UI
