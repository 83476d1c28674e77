// The game's start in process, as the desktop program runs it headless: the game data read
// afresh, the launch screen, the session restoring a late-game save from its file, and frames
// drawn on the software renderer at the screenshot's size until the first one that shows the
// colony (the first the launch screen's fade lets it through). Frames follow each other without
// the frame loop's pacing, so the figure is the work alone. The frame loop's clock moves on by
// a frame at 60 Hz each frame, so that a slow run (under a profiler, say) draws the same frames:
// on the machine's clock the launch screen's fade would end early and leave the cover out.
// Its threads share one heap, as the program's do.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_scenes.h"
#include "app/desktop_app.h"
#include "bench_data_folder.h"
#include "colony_scene/colony_pictures.h"
#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "engine/core/real_time_source.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_input.h"
#include "engine/io/assets.h"
#include "engine/render/surface.h"
#include "engine/scene3d/scene_pass.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_render_pass.h"
#include "late_game_colony.h"
#include "session/file_save_storage.h"
#include "session/game_bootstrap.h"
#include "session/game_scenes.h"
#include "session/game_session.h"
#include "ui/kit/asset_pictures.h"
#include "ui/screens/launch/launch_loading_screen.h"

namespace {

using namespace QuarnHalvane;

constexpr Engine::Color32 ClearColor{18, 23, 33, 255};
constexpr int MaxFrames = 600;

class FrameClock final : public Engine::IRealTimeSource {
 public:
  double NowSeconds() const override { return now; }
  void NextFrame() { now += 1.0 / 60.0; }

 private:
  double now = 0;
};

// The late-game colony's save as the session's own file, written once.
void WriteLateGameSave() {
  auto loaded = Core::GameDatabaseLoader::Load(Engine::Assets::Root().string());
  const std::string text = QuarnBench::LateGameColony(*loaded.Database, false).ToJsonText(Engine::Json::Profile::Save);
  QuarnHalvane::Session::FileSaveStorage(QuarnHalvane::Session::GameSession::SavesFolder)
      .Write(QuarnHalvane::Session::GameBootstrap::ProductionSaveKey(), text);
}

// One start, from nothing loaded to the first colony frame; the number of frames drawn, or 0
// when the colony never showed, and the time it took in `seconds`.
[[gnu::noinline]] int StartToFirstColonyFrame(double& seconds) {
  QuarnHalvane::Session::GameScenes::ForgetDatabase();
  UI::AssetPictures::ClearCache();
  QuarnHalvane::ColonyScene::ColonyPictures::ClearCache();
  const auto started = std::chrono::steady_clock::now();
  Engine::SurfaceCreateResult created =
      Engine::Surface::Create(App::DesktopApp::ScreenWidth, App::DesktopApp::ScreenHeight);
  if (!created.ok) return 0;
  Engine::Surface& surface = *created.surface;
  Engine::UI::Canvas::SetScreenSize(
      Engine::Vector2(static_cast<float>(surface.Width()), static_cast<float>(surface.Height())));
  int frames = 0;
  {
    FrameClock clock;
    Engine::Runtime runtime(&clock);
    Engine::PointerInput::Current().Reset();
    Engine::UI::CanvasRenderPass pass(surface.GetRenderer());
    Engine::ScenePass scene(surface.GetRenderer());
    App::RegisterScenes(runtime.Scenes());
    runtime.Scenes().LoadSceneAsync(0);
    bool shown = false;
    bool fadeBegun = false;
    while (!shown && frames < MaxFrames) {
      clock.NextFrame();
      runtime.Tick();
      const UI::LaunchLoadingScreen* launch = UI::LaunchLoadingScreen::Current();
      // The frame the fade begins in still draws the launch screen whole over the colony; the
      // colony first shows in the frame after it.
      shown = frames > 0 && (!launch || (launch->Closing() && fadeBegun));
      fadeBegun = launch && launch->Closing();
      Engine::Renderer& renderer = surface.GetRenderer();
      renderer.BeginFrame(ClearColor);
      scene.Draw();
      pass.Draw();
      renderer.EndFrame();
      ++frames;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!shown) frames = 0;
  }
  return frames;
}

// With QUARN_KEEP_DATA_DIR set, the data folder with the late-game save is copied there for
// timing the whole program's start on it (see the README).
void KeepDataFolder(const std::filesystem::path& folder) {
  const char* keep = std::getenv("QUARN_KEEP_DATA_DIR");
  if (!keep || !*keep) return;
  std::filesystem::create_directories(keep);
  std::filesystem::copy(folder, keep,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

void BM_ColdStartToFirstColonyFrame(benchmark::State& state) {
  App::DesktopApp::ShareOneHeap();
  QuarnHalvane::Bench::BenchDataFolder folder("cold-start");
  WriteLateGameSave();
  KeepDataFolder(folder.path);
  int frames = 0;
  for (auto _ : state) {
    double seconds = 0;
    frames = StartToFirstColonyFrame(seconds);
    state.SetIterationTime(seconds);
    if (frames == 0) {
      state.SkipWithError("the colony never showed");
      break;
    }
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_ColdStartToFirstColonyFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
