#pragma once

#include <functional>
#include <string>

namespace QuarnHalvane::UI {

// HudHooks: the quest screens. ShowQuestPanel opens the arena task panel over the HUD (the
// quests sheet's "ArenaQuests" button calls it once that sheet exists).
struct QuestHooks {
  std::function<void()> ShowQuestPanel;
  std::function<void(const std::string& tab)> OpenQuestTab;
};

}  // namespace QuarnHalvane::UI
