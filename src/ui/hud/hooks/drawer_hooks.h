#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}
namespace QuarnHalvane::Economy {
class BuildingInstance;
}

namespace QuarnHalvane::UI {

// HudHooks: the navigation drawer and the speed-up sheets it and the job screens open. The
// drawer fills DrawerShowing; the speed-up family fills the others. DrawBuilderSlots appends the
// construction queue to the drawer's content and adds one refresh per slot to the updates the
// drawer runs while it shows. OpenJobSpeedups opens the speed-up sheet of one running job (lane
// jobs are keyed "lane:" + lane id + ":" + job id) with the action that returns from it;
// OpenUnitSpeedups is that sheet for a producer's lane, back to its lanes on the same tab;
// OpenShopPage opens the store for a job the wallet cannot pay.
struct DrawerHooks {
  std::function<bool()> DrawerShowing;
  std::function<void(Engine::GameObject* content, std::vector<std::function<void()>>& updates)> DrawBuilderSlots;
  std::function<void(const std::string& jobId, const std::string& title, std::function<void()> back,
                     bool firstFleetReview)>
      OpenJobSpeedups;
  std::function<void(const Economy::BuildingInstance* building, const std::string& laneId, int32_t tab)>
      OpenUnitSpeedups;
  std::function<void(const std::string& jobId, std::function<void()> back)> OpenShopPage;
};

}  // namespace QuarnHalvane::UI
