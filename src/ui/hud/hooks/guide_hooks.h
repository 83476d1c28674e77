#pragma once

#include <functional>

namespace QuarnHalvane::UI {

// HudHooks: the tutorial guide. OpenTutorial is the coach's resume (the main menu, the drawer
// and the quests' chapter tab call it); OpenFirstFleetGuide208 draws the first-fleet guide with
// its back action (none: no back route); the lesson runtime answers ResumeSelvinLessons, which
// the coach calls once the prologue is over, and ClearSelvinLesson, which hides its card when a
// sheet goes. GuideResumable answers whether OpenTutorial has anything to take up; an entry that
// resumes the guide is drawn disabled while it has not.
struct GuideHooks {
  std::function<void()> OpenTutorial;
  std::function<bool()> GuideResumable;
  std::function<void(std::function<void()> back)> OpenFirstFleetGuide208;
  std::function<void()> ResumeSelvinLessons;
  std::function<void()> ClearSelvinLesson;
};

}  // namespace QuarnHalvane::UI
