#pragma once

#include <functional>
#include <utility>

#include "app/app_options.h"
#include "app/app_scenes.h"
#include "session/save_storage.h"

namespace QuarnHalvane::App {

// The desktop program: a window (or none, headless) around the engine's frame loop.
//
// Windowed, the loop runs until the window is closed; headless, at about 60 frames per second
// of real time until --frames or --seconds is reached, or until SIGINT or SIGTERM. Either way
// the limits apply, a signal ends the run cleanly, and every clean end sends OnApplicationQuit
// first, so the game saves. Minimising pauses the app (OnApplicationPause(true)), restoring
// resumes it; focus changes are passed on.
class DesktopApp {
 public:
  // Stored setting (int): the size limit of saves, settings and game data files, in MB.
  static constexpr const char* MaxFileMegabytesSetting = Session::MaxFileMegabytesSetting;

  // The screenshot size and the largest window: the phone's 390 x 844 portrait reference at 1.2
  // times. A smaller display gets the largest window of that aspect that fits.
  static constexpr int ScreenWidth = 468;
  static constexpr int ScreenHeight = 1013;

  using SceneRegistration = std::function<void(Engine::SceneManager&)>;

  // The scenes come from RegisterScenes unless others are given.
  explicit DesktopApp(AppOptions options, SceneRegistration registerScenes = RegisterScenes)
      : options(std::move(options)), registerScenes(std::move(registerScenes)) {}

  // Runs until the end; returns the process exit code: 0, or 1 when the app could not run, the
  // screenshot was not written, or quitting failed (the last save among it).
  int Run();

  // The process's threads allocate from one shared heap (Run does this first). The start's
  // helper threads would each get a heap of their own, and what they free would stay there,
  // unused by the main thread: one heap keeps memory in play within its goal.
  static void ShareOneHeap();

 private:
  AppOptions options;
  SceneRegistration registerScenes;
};

}  // namespace QuarnHalvane::App
