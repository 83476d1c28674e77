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

// A colony late in the game: a full grid of buildings, a stocked fleet, and long mail and
// world-map sections carried as raw JSON.
GameSaveData LateGameColony() {
  GameSaveData data;
  data.ResourceModelVersion = GameSaveData::CurrentResourceModelVersion;
  for (const char* id : {"Metal", "Water", "Ionex", "EnergyCrystal"}) data.Resources.Amounts[id] = 1'234'567.25;
  for (int i = 0; i < 400; ++i) {
    BuildingSaveData building;
    building.UniqueId = "b-" + std::to_string(i);
    building.DefinitionId = i % 3 == 0 ? "MetalMine" : "Depot";
    building.Level = i % 30;
    building.SlotPosition = GridCell{i % 20, i / 20};
    building.ConstructionEndTimestamp = 1'767'000'000 + i;
    data.Buildings.push_back(building);
  }
  QuarnBench::AddLateGameSections(data);
  return data;
}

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
  GameSaveData data = LateGameColony();
  for (auto _ : state) service.Save(data);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(fixture.storage->PathFor("profile", ".json"))));
}
BENCHMARK(BM_SaveServiceWrite)->Unit(benchmark::kMillisecond);

void BM_SaveServiceLoad(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  Fixture fixture;
  SaveService service(fixture.storage.get(), &fixture.database, &fixture.clock);
  GameSaveData data = LateGameColony();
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
