#pragma once

#include <functional>

namespace QuarnHalvane::UI {

// HudHooks: the quest screens. ShowQuestPanel opens the arena task panel over the HUD (the
// quests sheet's "ArenaQuests" button calls it once that sheet exists).
struct QuestHooks {
  std::function<void()> ShowQuestPanel;
};

}  // namespace QuarnHalvane::UI
