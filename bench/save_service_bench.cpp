// Writing and loading a late-game save (about 1 MB) through the save service and the file
// storage, as the autosave and the start-up do.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/time_provider.h"
#include "engine/io/data_folder.h"
#include "engine/log/log.h"
#include "session/file_save_storage.h"
#include "session/save_service.h"
#include "late_game_sections.h"

namespace {

using namespace QuarnHalvane::Core;

struct Fixture {
  Fixture() : folder(std::filesystem::temp_directory_path() / ("quarn-save-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
    Engine::DataFolder::Set(folder);
    storage = std::make_unique<FileSaveStorage>("saves");
  }
  ~Fixture() {
    storage.reset();
    Engine::DataFolder::Clear();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  std::unique_ptr<FileSaveStorage> storage;
  GameDatabase database;
  GameClock clock{std::make_shared<FakeTimeProvider>(1'767'000'000), 0};
};

void BM_SaveServiceWrite(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  Fixture fixture;
  SaveService service(fixture.storage.get(), &fixture.database, &fixture.clock);
  GameSaveData data = QuarnBench::LateGameColony();
  for (auto _ : state) service.Save(data);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(fixture.storage->PathFor("profile", ".json"))));
}
BENCHMARK(BM_SaveServiceWrite)->Unit(benchmark::kMillisecond);

void BM_SaveServiceLoad(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  Fixture fixture;
  SaveService service(fixture.storage.get(), &fixture.database, &fixture.clock);
  GameSaveData data = QuarnBench::LateGameColony();
  service.Save(data);
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(fixture.storage->PathFor("profile", ".json")));
  std::optional<GameSaveData> loaded;
  for (auto _ : state) {
    if (!service.TryLoad(loaded)) state.SkipWithError("the save did not load");
    benchmark::DoNotOptimize(loaded);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveServiceLoad)->Unit(benchmark::kMillisecond);

}  // namespace
