// The game's memory in play: the desktop program's own run, headless, on a data folder holding
// no save, the late-game save, or a save with ten times the late game's content, until the
// colony has been shown for a while and the game has saved as it quits. Each run is a fresh
// process (this program started again in its play mode), and the figure is its peak resident
// memory (VmHWM), so libraries, pictures and the save's reading all count.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_options.h"
#include "app/desktop_app.h"
#include "bench_data_folder.h"
#include "core/game_database_loader.h"
#include "engine/io/assets.h"
#include "engine/json/json_write.h"
#include "late_game_colony.h"
#include "session/file_save_storage.h"
#include "session/game_bootstrap.h"
#include "session/game_session.h"

extern char** environ;

namespace {

using namespace QuarnHalvane;
using Engine::Json::Value;

// Frames drawn: the launch screen's fade and two seconds of the colony at 60 frames a second.
constexpr int Frames = 150;

// Each list of the save's bulky sections repeated `times` over, mail renumbered so that every
// message stays its own.
void Repeat(Value& list, int times) {
  if (!list.IsArray()) return;
  Engine::Json::Array& items = list.AsArray();
  const std::size_t count = items.size();
  for (int copy = 1; copy < times; ++copy) {
    for (std::size_t i = 0; i < count; ++i) items.push_back(items[i]);
  }
}

std::string SaveText(int times) {
  auto loaded = Core::GameDatabaseLoader::Load(Engine::Assets::Root().string());
  Value save = QuarnBench::LateGameColony(*loaded.Database, false).ToJson(Engine::Json::Profile::Save);
  const std::vector<std::vector<const char*>> lists = {
      {"Mail", "Messages"},       {"Arsenal", "Items"},          {"Settlements"},
      {"Logistics", "Shipments"}, {"Captains", "Owned"},         {"Fleet", "Inventory"},
      {"WorldMap", "Ownership"},  {"WorldMap", "CreatureSlots"}, {"Modifiers"},
  };
  for (const auto& path : lists) {
    Value* at = &save;
    for (const char* name : path) at = at && at->IsObject() ? at->AsObject().Find(name) : nullptr;
    if (at) Repeat(*at, times);
  }
  if (Value* mail = save.AsObject().Find("Mail"); mail && mail->IsObject()) {
    if (Value* messages = mail->AsObject().Find("Messages"); messages && messages->IsArray()) {
      std::int64_t id = 0;
      for (Value& message : messages->AsArray()) {
        if (message.IsObject()) message.AsObject().Set("Id", Value(++id));
      }
      mail->AsObject().Set("NextId", Value(id + 1));
    }
  }
  return Engine::Json::WriteIndented(save);
}

constexpr std::string_view PlayFlag = "--play-and-report-to";

// The play mode: the desktop program's run with its own flags, then its peak resident memory
// in kB written to `report`.
int Play(const char* report, int argc, char** argv) {
  App::AppOptionsResult parsed = App::AppOptionsParser::Parse(std::vector<std::string>(argv, argv + argc));
  if (!parsed.ok) return 2;
  const int status = App::DesktopApp(parsed.options).Run();
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) std::ofstream(report) << line.substr(6) << '\n';
  }
  return status;
}

// The play mode's peak resident memory in bytes, or 0 when it did not run to its end.
double PlayPeakBytes(const std::filesystem::path& dataFolder) {
  const std::string report = (dataFolder / "peak-kb").string();
  std::vector<std::string> args = {"/proc/self/exe", std::string(PlayFlag),  report,       "--headless",
                                   "--frames",       std::to_string(Frames), "--data-dir", dataFolder.string()};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return 0;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  double kilobytes = 0;
  std::ifstream(report) >> kilobytes;
  return kilobytes * 1024.0;
}

// Argument: 0 for no save (a new colony), else how many times the late game's content.
void BM_PlayMemory(benchmark::State& state) {
  Bench::BenchDataFolder folder("play-memory");
  const int times = static_cast<int>(state.range(0));
  std::size_t saveBytes = 0;
  if (times > 0) {
    const std::string text = SaveText(times);
    saveBytes = text.size();
    Session::FileSaveStorage(Session::GameSession::SavesFolder)
        .Write(Session::GameBootstrap::ProductionSaveKey(), text);
  }
  double peak = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    peak = PlayPeakBytes(folder.path);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    if (peak == 0) {
      state.SkipWithError("the game did not run to its end");
      break;
    }
  }
  state.counters["peak_rss_MB"] = peak / 1e6;
  state.counters["save_MB"] = static_cast<double>(saveBytes) / 1e6;
}
BENCHMARK(BM_PlayMemory)->Arg(0)->Arg(1)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && argv[1] == PlayFlag) return Play(argv[2], argc - 3, argv + 3);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
