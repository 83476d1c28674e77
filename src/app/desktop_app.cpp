#include "app/desktop_app.h"

#include <fmt/format.h>
#include <csignal>
#include <cstdio>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app_scenes.h"
#include "app/window_event_router.h"
#include "engine/audio/audio_output.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_input.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"
#include "engine/render/surface.h"
#include "engine/render/window.h"
#include "engine/scene3d/scene_pass.h"
#include "engine/settings/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_render_pass.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_events.h"
#include "session/game_scenes.h"
#include "ui/screens/launch/launch_loading_screen.h"

namespace QuarnHalvane::App {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) { stopSignal = signal; }

// The background every frame starts from until the UI draws over it.
constexpr Engine::Color32 kClearColor{18, 23, 33, 255};
constexpr double kFrameSeconds = 1.0 / 60.0;

const char* SignalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

// One frame: the scene through its camera, then every canvas over it.
void DrawFrame(Engine::Renderer& renderer, Engine::ScenePass& scene, Engine::UI::CanvasRenderPass& pass) {
  renderer.BeginFrame(kClearColor);
  scene.Draw();
  pass.Draw();
  renderer.EndFrame();
}

// Saves, settings and game data above this many megabytes are refused as damaged before they are
// read; the stored setting lets a player with a very large colony raise it.
void ApplyFileSizeLimit() {
  const int64_t megabytes = Engine::Settings::Shared().GetInt(
      DesktopApp::MaxFileMegabytesSetting, static_cast<int32_t>(Engine::FileSystem::DefaultMaxReadBytes >> 20));
  if (megabytes < 1) {
    Engine::Log::Warning(fmt::format("[DesktopApp] The setting '{}' is {}; the default limit of {} MB stays.",
                                     DesktopApp::MaxFileMegabytesSetting, megabytes,
                                     Engine::FileSystem::DefaultMaxReadBytes >> 20));
    Engine::FileSystem::SetMaxReadBytes(0);
    return;
  }
  Engine::FileSystem::SetMaxReadBytes(static_cast<uint64_t>(megabytes) << 20);
}

// Saves and settings go to the chosen data folder; the authored data comes from the assets folder.
void UseFolders(const AppOptions& options) {
  if (!options.dataDir.empty()) Engine::DataFolder::Set(options.dataDir);
  if (!options.assetsDir.empty()) Engine::Assets::SetRoot(options.assetsDir);
  ApplyFileSizeLimit();
}

// Where frames are drawn: the window, or headless the software surface, as they would be on the
// screen.
struct DrawTarget {
  std::unique_ptr<Engine::Window> window;
  std::unique_ptr<Engine::Surface> surface;

  Engine::RenderTarget& Get() const { return window ? static_cast<Engine::RenderTarget&>(*window) : *surface; }
};

// False, with the reason told, when there is nothing to draw on.
bool OpenDrawTarget(bool headless, DrawTarget& into) {
  if (!headless) {
    Engine::WindowOpenResult opened = Engine::Window::Open("Quarn", DesktopApp::ScreenWidth, DesktopApp::ScreenHeight);
    if (!opened.ok) {
      std::fprintf(stderr,
                   "quarn: cannot open a window: %s.\n"
                   "There may be no display here; run with --headless to play without a window.\n",
                   opened.error.c_str());
      return false;
    }
    into.window = std::move(opened.window);
    return true;
  }
  Engine::SurfaceCreateResult created = Engine::Surface::Create(DesktopApp::ScreenWidth, DesktopApp::ScreenHeight);
  if (!created.ok) {
    Engine::Log::Error("[DesktopApp] No surface to draw on: " + created.error);
    return false;
  }
  into.surface = std::move(created.surface);
  return true;
}

// False, with the reason logged, when no scene is registered.
bool StartScenes(Engine::Runtime& runtime, const DesktopApp::SceneRegistration& registerScenes, bool windowed) {
  registerScenes(runtime.Scenes());
  if (runtime.Scenes().SceneCount() == 0) {
    Engine::Log::Error("[DesktopApp] No scene is registered, so there is nothing to run.");
    return false;
  }
  runtime.Scenes().LoadSceneAsync(0);
  Engine::Log::Info(fmt::format("[DesktopApp] Running {} from scene '{}'.", windowed ? "in a window" : "headless",
                                runtime.Scenes().SceneNameAt(0)));
  return true;
}

// The window's events of the frame, its input into `input`.
void PollWindow(Engine::Window& window, WindowEventRouter& router, std::vector<Engine::UI::InputEvent>& input) {
  for (Engine::WindowEvent event : window.PollEvents(&input)) router.Handle(event);
  // A resized window shows a picture of another size: the canvases are laid out for it.
  const Engine::Vector2 picture(static_cast<float>(window.Width()), static_cast<float>(window.Height()));
  if (picture.x > 0 && picture.y > 0 && !(picture == Engine::UI::Canvas::ScreenSize()))
    Engine::UI::Canvas::SetScreenSize(picture);
}

// The scene's pointer state sees every pointer event; the UI only the left button's.
void FeedInput(std::vector<Engine::UI::InputEvent>& input) {
  Engine::PointerInput& pointers = Engine::PointerInput::Current();
  for (const Engine::UI::InputEvent& event : input) pointers.Feed(event);
  pointers.NextFrame();
  // The scene's event system takes the frame's input; without one it has no taker.
  if (Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current())
    for (Engine::UI::InputEvent& event : input)
      if (event.button == 0) events->Input().Push(std::move(event));
}

// The frame loop, until the window closes, a stop signal comes or a limit is reached; the number
// of frames run.
int64_t RunFrames(const AppOptions& options, Engine::Runtime& runtime, const DrawTarget& target,
                  Engine::ScenePass& scene, Engine::UI::CanvasRenderPass& pass) {
  using Clock = std::chrono::steady_clock;
  const auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  const auto started = Clock::now();
  auto nextFrame = started;
  int64_t frames = 0;
  WindowEventRouter router(runtime);
  std::vector<Engine::UI::InputEvent> input;
  for (;;) {
    input.clear();
    if (target.window) PollWindow(*target.window, router, input);
    if (router.CloseRequested() || stopSignal) break;
    FeedInput(input);

    runtime.Tick();
    ++frames;
    DrawFrame(target.Get().GetRenderer(), scene, pass);
    if (target.window) target.window->Present();

    if (options.frames && frames >= *options.frames) break;
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    if (options.seconds && elapsed >= *options.seconds) break;

    nextFrame += frameLength;
    const auto now = Clock::now();
    if (nextFrame < now - frameLength) nextFrame = now;  // far behind: do not race to catch up
    std::this_thread::sleep_until(nextFrame);
  }
  return frames;
}

// The game saves as it is told to quit; a failure there is logged by whoever failed, and the run
// must not end as if all were well. False when quitting failed.
bool Quit(Engine::Runtime& runtime) {
  if (stopSignal) Engine::Log::Info(fmt::format("[DesktopApp] {} received, quitting.", SignalName(stopSignal)));
  if (!runtime.BroadcastApplicationQuit()) {
    Engine::Log::Error("[DesktopApp] Quitting failed (see the error above); the game may not have been saved.");
    return false;
  }
  return true;
}

// A launch screen still up after its load failed: the colony never started, and the run must not
// end as if all were well. False, with the reason logged, then.
bool ColonyStarted() {
  if (const UI::LaunchLoadingScreen* launch = UI::LaunchLoadingScreen::Current(); launch && launch->LoadFailed()) {
    Engine::Log::Error("[DesktopApp] The colony could not start (see the error above).");
    return false;
  }
  return true;
}

// False, with the reason logged, when the screenshot was not written.
bool WriteScreenshot(const std::string& path, const DrawTarget& target, Engine::ScenePass& scene,
                     Engine::UI::CanvasRenderPass& pass) {
  Engine::PngWriteResult written;
  if (target.surface) {
    DrawFrame(target.surface->GetRenderer(), scene, pass);
    written = target.surface->SavePng(path);
  } else {
    // The last frame again, on the software renderer, so that screenshots need no display; at
    // the screenshot's own size, whatever size the window had.
    Engine::SurfaceCreateResult created = Engine::Surface::Create(DesktopApp::ScreenWidth, DesktopApp::ScreenHeight);
    Engine::UI::Canvas::SetScreenSize(
        Engine::Vector2(static_cast<float>(DesktopApp::ScreenWidth), static_cast<float>(DesktopApp::ScreenHeight)));
    if (created.ok) {
      Engine::UI::CanvasRenderPass shotPass(created.surface->GetRenderer());
      Engine::ScenePass shotScene(created.surface->GetRenderer());
      DrawFrame(created.surface->GetRenderer(), shotScene, shotPass);
      written = created.surface->SavePng(path);
    } else {
      written.error = created.error;
    }
  }
  if (!written.ok) {
    Engine::Log::Error("[DesktopApp] The screenshot was not written: " + written.error);
    return false;
  }
  return true;
}

}  // namespace

void DesktopApp::ShareOneHeap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

int DesktopApp::Run() {
  ShareOneHeap();
  stopSignal = 0;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  UseFolders(options);

  DrawTarget target;
  if (!OpenDrawTarget(options.headless, target)) return 1;
  // Headless runs stay silent.
  if (!options.headless) Engine::AudioOutput::Open();
  Engine::RenderTarget& screen = target.Get();
  Engine::UI::Canvas::SetScreenSize(
      Engine::Vector2(static_cast<float>(screen.Width()), static_cast<float>(screen.Height())));

  Engine::Runtime runtime;
  Engine::PointerInput::Current().Reset();
  // After the runtime, so it goes first: its glyph atlases live on the target's renderer.
  Engine::UI::CanvasRenderPass pass(screen.GetRenderer());
  Engine::ScenePass scene(screen.GetRenderer());
  if (!StartScenes(runtime, registerScenes, target.window != nullptr)) return 1;

  const int64_t frames = RunFrames(options, runtime, target, scene, pass);
  const bool started = ColonyStarted();
  int exitCode = Quit(runtime) && started ? 0 : 1;
  if (!options.screenshot.empty() && !WriteScreenshot(options.screenshot, target, scene, pass)) exitCode = 1;
  // Its thread reads what the process's statics hold, which go once Run returns.
  Session::GameScenes::AwaitBackgroundLoad();
  Engine::AudioOutput::Close();
  Engine::Log::Info(fmt::format("[DesktopApp] Stopped after {} frames.", frames));
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  return exitCode;
}

}  // namespace QuarnHalvane::App
