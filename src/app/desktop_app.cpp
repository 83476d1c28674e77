#include "app/desktop_app.h"

#include <csignal>
#include <cstdio>
#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <thread>

#include "app/app_scenes.h"
#include "app/window_event_router.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/log/log.h"
#include "engine/render/surface.h"
#include "engine/render/window.h"

namespace QuarnHalvane::App {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) { stopSignal = signal; }

// The background every frame starts from until the UI draws over it.
constexpr Engine::Color32 kClearColor{18, 23, 33, 255};
constexpr double kFrameSeconds = 1.0 / 60.0;

const char* SignalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

}  // namespace

int DesktopApp::Run() {
  stopSignal = 0;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  // Saves and settings go to the chosen data folder; the authored data comes from the assets folder.
  if (!options.dataDir.empty()) Engine::DataFolder::Set(options.dataDir);
  if (!options.assetsDir.empty()) Engine::Assets::SetRoot(options.assetsDir);

  std::unique_ptr<Engine::Window> window;
  if (!options.headless) {
    Engine::WindowOpenResult opened = Engine::Window::Open("Quarn", ScreenWidth, ScreenHeight);
    if (!opened.ok) {
      std::fprintf(stderr,
                   "quarn: cannot open a window: %s.\n"
                   "There may be no display here; run with --headless to play without a window.\n",
                   opened.error.c_str());
      return 1;
    }
    window = std::move(opened.window);
  }

  Engine::Runtime runtime;
  registerScenes(runtime.Scenes());
  if (runtime.Scenes().SceneCount() == 0) {
    Engine::Log::Error("[DesktopApp] No scene is registered, so there is nothing to run.");
    return 1;
  }
  runtime.Scenes().LoadSceneAsync(0);
  Engine::Log::Info(fmt::format("[DesktopApp] Running {} from scene '{}'.", window ? "in a window" : "headless",
                                runtime.Scenes().SceneNameAt(0)));

  using Clock = std::chrono::steady_clock;
  const auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  const auto started = Clock::now();
  auto nextFrame = started;
  int64_t frames = 0;
  WindowEventRouter router(runtime);
  for (;;) {
    if (window)
      for (Engine::WindowEvent event : window->PollEvents()) router.Handle(event);
    if (router.CloseRequested() || stopSignal) break;

    runtime.Tick();
    ++frames;
    if (window) {
      window->Clear(kClearColor);
      window->Present();
    }

    if (options.frames && frames >= *options.frames) break;
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    if (options.seconds && elapsed >= *options.seconds) break;

    nextFrame += frameLength;
    const auto now = Clock::now();
    if (nextFrame < now - frameLength) nextFrame = now;  // far behind: do not race to catch up
    std::this_thread::sleep_until(nextFrame);
  }

  if (stopSignal) Engine::Log::Info(fmt::format("[DesktopApp] {} received, quitting.", SignalName(stopSignal)));
  runtime.BroadcastApplicationQuit();

  int exitCode = 0;
  if (!options.screenshot.empty()) {
    // The last frame again, on the software renderer, so that screenshots need no display.
    Engine::SurfaceCreateResult created = Engine::Surface::Create(ScreenWidth, ScreenHeight);
    Engine::PngWriteResult written;
    if (created.ok) {
      created.surface->Clear(kClearColor);
      written = created.surface->SavePng(options.screenshot);
    } else {
      written.error = created.error;
    }
    if (!written.ok) {
      Engine::Log::Error("[DesktopApp] The screenshot was not written: " + written.error);
      exitCode = 1;
    }
  }
  Engine::Log::Info(fmt::format("[DesktopApp] Stopped after {} frames.", frames));
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  return exitCode;
}

}  // namespace QuarnHalvane::App
