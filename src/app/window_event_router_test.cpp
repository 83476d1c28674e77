/*
 * Feeds a router on a live runtime a run of window events and compares, in order, the app calls
 * that a probe component records. The probe writes to a list at namespace scope, which the test
 * clears before it starts.
 */
#include "app/window_event_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"

namespace QuarnHalvane::App {
namespace {

std::vector<std::string> calls;

class AppCallProbe : public Engine::Behaviour {
 protected:
  void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};

TEST(WindowEventRouterTest, PausesOncePerMinimiseAndPassesFocusOn) {
  using Engine::WindowEvent;
  calls.clear();
  Engine::Runtime runtime;
  Engine::GameObject::Create("Probe")->AddComponent<AppCallProbe>();
  WindowEventRouter router(runtime);
  // Seven events leave four calls: the first Restored finds nothing paused, the second Minimized
  // finds the pause already sent, and the last Restored finds it already undone.
  for (WindowEvent event :
       {WindowEvent::Restored, WindowEvent::FocusLost, WindowEvent::Minimized, WindowEvent::Minimized,
        WindowEvent::Restored, WindowEvent::Restored, WindowEvent::FocusGained})
    router.Handle(event);
  EXPECT_EQ(calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  EXPECT_FALSE(router.Paused());
  EXPECT_FALSE(router.CloseRequested());
  router.Handle(WindowEvent::CloseRequested);
  EXPECT_TRUE(router.CloseRequested());
}

}  // namespace
}  // namespace QuarnHalvane::App
