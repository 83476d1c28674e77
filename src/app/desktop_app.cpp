#include "app/desktop_app.h"

#include <csignal>
#include <cstdio>
#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/app_scenes.h"
#include "app/window_event_router.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/log/log.h"
#include "engine/render/surface.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_render_pass.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_events.h"

namespace QuarnHalvane::App {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) { stopSignal = signal; }

// The background every frame starts from until the UI draws over it.
constexpr Engine::Color32 kClearColor{18, 23, 33, 255};
constexpr double kFrameSeconds = 1.0 / 60.0;

const char* SignalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

// One frame of the UI: every canvas over the background.
void DrawFrame(Engine::Renderer& renderer, Engine::UI::CanvasRenderPass& pass) {
  renderer.BeginFrame(kClearColor);
  pass.Draw();
  renderer.EndFrame();
}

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
  // Headless, frames are drawn on the software surface, as they would be on the screen.
  std::unique_ptr<Engine::Surface> surface;
  if (!window) {
    Engine::SurfaceCreateResult created = Engine::Surface::Create(ScreenWidth, ScreenHeight);
    if (!created.ok) {
      Engine::Log::Error("[DesktopApp] No surface to draw on: " + created.error);
      return 1;
    }
    surface = std::move(created.surface);
  }
  Engine::RenderTarget& target = window ? static_cast<Engine::RenderTarget&>(*window) : *surface;
  Engine::UI::Canvas::SetScreenSize(
      Engine::Vector2(static_cast<float>(target.Width()), static_cast<float>(target.Height())));

  Engine::Runtime runtime;
  // After the runtime, so it goes first: its glyph atlases live on the target's renderer.
  Engine::UI::CanvasRenderPass pass(target.GetRenderer());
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
  std::vector<Engine::UI::InputEvent> input;
  for (;;) {
    input.clear();
    if (window)
      for (Engine::WindowEvent event : window->PollEvents(&input)) router.Handle(event);
    if (router.CloseRequested() || stopSignal) break;
    // The scene's event system takes the frame's input; without one it has no taker.
    if (Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current())
      for (Engine::UI::InputEvent& event : input) events->Input().Push(std::move(event));

    runtime.Tick();
    ++frames;
    DrawFrame(target.GetRenderer(), pass);
    if (window) window->Present();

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
    Engine::PngWriteResult written;
    if (surface) {
      DrawFrame(surface->GetRenderer(), pass);
      written = surface->SavePng(options.screenshot);
    } else {
      // The last frame again, on the software renderer, so that screenshots need no display.
      Engine::SurfaceCreateResult created = Engine::Surface::Create(ScreenWidth, ScreenHeight);
      if (created.ok) {
        Engine::UI::CanvasRenderPass shotPass(created.surface->GetRenderer());
        DrawFrame(created.surface->GetRenderer(), shotPass);
        written = created.surface->SavePng(options.screenshot);
      } else {
        written.error = created.error;
      }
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
