#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Engine::UI {
class Image;
class RectTransform;
}  // namespace Engine::UI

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
  // The captain screens of the captain family and the arena: development on a tab, the arena's
  // growth page of one captain; and the captain art (the grey of a captain not owned, the glass
  // over one held only as shards, the window brand hidden above the captains).
  std::function<void(const std::string& captainId, int32_t tab)> OpenCaptainDevelopment;
  std::function<void(const std::string& captainId, std::function<void()> back)> OpenArenaCaptain;
  std::function<void(Engine::UI::Image& portrait, bool owned)> ApplyPortraitStyle;
  std::function<void(Engine::UI::RectTransform& area)> AddShardGlass;
  std::function<void()> HideBrand;
};

}  // namespace QuarnHalvane::UI
