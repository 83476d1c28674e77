#pragma once

#include <functional>
#include <string>

namespace QuarnHalvane::UI {

// HudHooks: the quest screens. ShowQuestPanel opens the arena task panel over the HUD (the
// quests sheet's "ArenaQuests" button calls it); OpenQuestTab ticks the session and opens the
// quests sheet on a tab ("daily", "growth", "story" or "chapter"), as the mail panel does.
struct QuestHooks {
  std::function<void()> ShowQuestPanel;
  std::function<void(const std::string& tab)> OpenQuestTab;
};

}  // namespace QuarnHalvane::UI
