#pragma once

#include "engine/render/window.h"

namespace Engine {
class Runtime;
}

namespace QuarnHalvane::App {

// Turns what the desktop says about the window into the game's app calls: minimising pauses
// (once), restoring from a minimise resumes, focus changes pass through, closing asks to quit.
class WindowEventRouter {
 public:
  explicit WindowEventRouter(Engine::Runtime& runtime) : runtime(runtime) {}

  void Handle(Engine::WindowEvent event);
  bool CloseRequested() const { return closeRequested; }
  bool Paused() const { return paused; }

 private:
  Engine::Runtime& runtime;
  bool paused = false;
  bool closeRequested = false;
};

}  // namespace QuarnHalvane::App
