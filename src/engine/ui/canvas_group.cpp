#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace Engine::UI {

namespace {

std::vector<CanvasGroup*>& Live() {
  static std::vector<CanvasGroup*> live;
  return live;
}

// Every group made and not yet freed, enabled or not; touched on the main thread only. Few
// objects hold one, so the walk up the tree asks only those for their groups rather than
// searching every component on the way.
std::vector<const CanvasGroup*>& MadeGroups() {
  static std::vector<const CanvasGroup*> made;
  return made;
}

}  // namespace

const std::vector<CanvasGroup*>& CanvasGroup::LiveGroups() { return Live(); }

CanvasGroup::CanvasGroup() { MadeGroups().push_back(this); }

CanvasGroup::~CanvasGroup() {
  std::erase(Live(), this);
  std::erase(MadeGroups(), this);
}

void CanvasGroup::OnEnable() {
  if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void CanvasGroup::OnDisable() { std::erase(Live(), this); }

void CanvasGroup::SetAlpha(float value) { alpha = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
  State state;
  const std::vector<const CanvasGroup*>& made = MadeGroups();
  for (const GameObject* node = &object; node; node = node->Parent()) {
    // A group is attached as soon as it is made, so its object is known here.
    if (std::none_of(made.begin(), made.end(),
                     [node](const CanvasGroup* group) { return &group->GetGameObject() == node; }))
      continue;
    bool stop = false;
    for (const CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
      if (!group->Enabled()) continue;
      state.alpha *= group->alpha;
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return state;
}

}  // namespace Engine::UI
