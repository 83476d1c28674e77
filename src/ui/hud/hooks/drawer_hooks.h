#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class RectTransform;
}
namespace QuarnHalvane::Economy {
class BuildingInstance;
class ProductionLane;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

// HudHooks: the navigation drawer and the speed-up sheets it and the job screens open. The
// drawer fills DrawerShowing and DrawDrawer (shows it on a tab); the speed-up family the next
// four, but OpenUnitSpeedups, which is the unit screens'. DrawBuilderSlots appends the
// construction queue to the drawer's content and adds one refresh per slot to the updates the
// drawer runs while it shows. OpenJobSpeedups opens the speed-up sheet of one running job (lane
// jobs are keyed "lane:" + lane id + ":" + job id) with the action that returns from it;
// OpenUnitSpeedups is that sheet for a producer's lane, back to its lanes on the same tab;
// OpenShopPage opens the store for a job the wallet cannot pay.
struct DrawerHooks {
  std::function<bool()> DrawerShowing;
  std::function<void(int32_t tab)> DrawDrawer;
  std::function<void(Engine::GameObject* content, std::vector<std::function<void()>>& updates)> DrawBuilderSlots;
  std::function<void(const std::string& jobId, const std::string& title, std::function<void()> back,
                     bool firstFleetReview)>
      OpenJobSpeedups;
  std::function<void(const Economy::BuildingInstance* building, const std::string& laneId, int32_t tab)>
      OpenUnitSpeedups;
  std::function<void(const std::string& jobId, std::function<void()> back)> OpenShopPage;
  // The speed-up family's quick block of a running server-owned military lane, drawn into
  // `parent`; `redraw` is the drawer's, `back` returns to it from the store. Empty: the drawer
  // shows no block.
  std::function<void(const Economy::ProductionLane& lane, Engine::UI::RectTransform* parent,
                     std::function<void()> redraw, std::function<void()> back)>
      MilitaryQuickActions;

  // The screens of other families the drawer's rows lead to: the captain growth list, the quest
  // screen on a tab ("daily", "growth", "chapter"), and beside the full-screen world map the
  // player's frontier march and the search, with the march's mission text.
  std::function<void()> OpenCaptainGrowth;
  std::function<void(const std::string& tab)> OpenQuests;
  std::function<void()> ShowFrontierFleet;
  std::function<void()> ShowFrontierSearch;
  std::function<std::string()> HomeMission;
};

}  // namespace QuarnHalvane::UI
