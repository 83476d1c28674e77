#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/hud/host/hud_feature.h"

namespace Engine {
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class ColonySpeedupRoad;
class HudContext;
class HudWidgets;
class SheetWidgets;

// The drawer's construction queue: one card per builder with the building it works on, the time
// left and the progress, and two finishes, with items ("Quick") and with the premium currency.
class BuilderSlots final : public HudFeature {
 public:
  BuilderSlots(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, ColonySpeedupRoad& road);

  // Appends the queue to the drawer's content and one refresh per slot to the updates the drawer
  // runs while it shows.
  void DrawBuilderSlots(Engine::GameObject* content, std::vector<std::function<void()>>& updates);

  // How often a slot has searched its item plan (it searches only when its plan key changes).
  int64_t PlansSearched() const { return plansSearched; }

 private:
  struct Slot;
  // One builder's card in the queue's row, and its refresh among the updates.
  void SlotCard(Engine::UI::RectTransform& row, int32_t index, std::vector<std::function<void()>>& updates);
  void RefreshSlot(Slot& slot);
  void PressQuick(const Slot& slot);
  void PressVelix(const Slot& slot);
  std::string PlanKey(const std::string& jobId, int64_t remaining) const;

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  ColonySpeedupRoad& road;
  int64_t plansSearched = 0;
};

}  // namespace QuarnHalvane::UI
