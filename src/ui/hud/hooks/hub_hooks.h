#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace QuarnHalvane::UI {

// HudHooks: the screens of other families that the jobs, fleets and profile sheets lead to. Each
// takes the action that returns to the sheet (an empty one: no way back); a button whose slot is
// empty is drawn disabled.
struct HubHooks {
  std::function<void(std::function<void()> back, const std::string& notice)> OpenDutyRoster;
  std::function<void()> ShowPvpMissions;
  std::function<void(int32_t slotIndex, bool garrison, const std::string& message, std::function<void()> back)>
      OpenFleetEditor;
  std::function<void(const std::string& playerId, std::function<void()> back)> OpenPlayerProfile;
  std::function<void(std::function<void()> back)> OpenColonyPower207;
};

}  // namespace QuarnHalvane::UI
