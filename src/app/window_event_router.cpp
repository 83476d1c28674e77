#include "app/window_event_router.h"

#include "engine/core/runtime.h"

namespace QuarnHalvane::App {

void WindowEventRouter::Handle(Engine::WindowEvent event) {
  switch (event) {
    case Engine::WindowEvent::CloseRequested:
      closeRequested = true;
      break;
    case Engine::WindowEvent::FocusGained:
      runtime.BroadcastApplicationFocus(true);
      break;
    case Engine::WindowEvent::FocusLost:
      runtime.BroadcastApplicationFocus(false);
      break;
    case Engine::WindowEvent::Minimized:
      if (!paused) runtime.BroadcastApplicationPause(true);
      paused = true;
      break;
    case Engine::WindowEvent::Restored:
      // Also sent when a maximised window is restored: only a minimise is undone here.
      if (paused) runtime.BroadcastApplicationPause(false);
      paused = false;
      break;
  }
}

}  // namespace QuarnHalvane::App
