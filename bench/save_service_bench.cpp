// Writing and loading a late-game save (about 1.4 MB) through the save service and the file
// storage, as the autosave and the start-up do; then the parts of a write on their own.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/time_provider.h"
#include "engine/io/data_folder.h"
#include "engine/io/file_system.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "late_game_quests.h"
#include "late_game_sections.h"
#include "session/file_save_storage.h"
#include "session/save_service.h"

namespace {

using namespace QuarnHalvane::Core;
using namespace QuarnHalvane::Session;

struct Fixture {
  // The process id in the name keeps two runs at the same time out of each other's folder, which
  // matters because the destructor deletes it whole.
  Fixture() : folder(std::filesystem::temp_directory_path() / ("quarn-save-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
    // Set before the storage is built, since the storage is given only the relative name "saves".
    Engine::DataFolder::Set(folder);
    storage = std::make_unique<FileSaveStorage>("saves");
  }
  // The storage is released by hand because members are destroyed only after this body has run;
  // without the reset it would still exist while the data folder is cleared and its files are
  // deleted.
  ~Fixture() {
    storage.reset();
    Engine::DataFolder::Clear();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  std::unique_ptr<FileSaveStorage> storage;
  // Nothing is loaded into this database: the benchmarks hand the service its address and take
  // their save data from the late-game helpers.
  GameDatabase database;
  GameClock clock{std::make_shared<FakeTimeProvider>(1'767'000'000), 0};
};

// The same data is saved in every pass, so the file size read once after the loop stands for each
// write: 100 passes over a 1.4 MB file count as 140 MB. The file must exist by then, as this form
// of file_size throws when it doesn't.
void BM_SaveServiceWrite(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  Fixture fixture;
  SaveService service(fixture.storage.get(), &fixture.database, &fixture.clock);
  GameSaveData data = QuarnBench::LateGameColony();
  for (auto _ : state) service.Save(data);
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations()) *
      static_cast<int64_t>(std::filesystem::file_size(fixture.storage->PathFor("profile", ".json"))));
}
BENCHMARK(BM_SaveServiceWrite)->Unit(benchmark::kMillisecond);

// The parts of a write on their own: the save's text, the storage's files, and one flushed file
// of the same size (the device's part, which no code change can remove).
void BM_SaveText(benchmark::State& state) {
  GameSaveData data = QuarnBench::LateGameColony();
  std::string text;
  for (auto _ : state) {
    // Emptied in each pass so that the text holds one save at the end, which is what text_bytes
    // reports. The string lives outside the loop, so its buffer can serve again and later passes
    // needn't grow it from nothing.
    text.clear();
    data.WriteSaveText(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveText)->Unit(benchmark::kMillisecond);

// The late-game save with a year-old quest journal, its section typed (0) or carried as the same
// JSON, raw (1). Goal: the save service's write typed within 1.2 times raw; the text alone beside.
GameSaveData WithQuestJournal(bool raw) {
  GameSaveData data = QuarnBench::LateGameColony();
  data.Quests = QuarnBench::YearOldJournal()->Capture();
  if (raw) {
    // The JSON must be made while the typed section is still there, because the next line empties
    // it. The journal then sits in the data in one form only, under the name "Quests".
    Engine::Json::Value section = Engine::Json::ToJson(*data.Quests, Engine::Json::Profile::Save);
    data.Quests.reset();
    data.ExtraMembers.Set("Quests", std::move(section));
  }
  return data;
}

// The argument picks the form of the journal: 0 keeps it typed, 1 carries it raw. The file_bytes
// counter shows whether the two runs wrote files of like size, without which their times could not
// be compared.
void BM_SaveServiceWriteQuestJournal(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  Fixture fixture;
  SaveService service(fixture.storage.get(), &fixture.database, &fixture.clock);
  GameSaveData data = WithQuestJournal(state.range(0) == 1);
  for (auto _ : state) service.Save(data);
  state.counters["file_bytes"] =
      static_cast<double>(std::filesystem::file_size(fixture.storage->PathFor("profile", ".json")));
}
BENCHMARK(BM_SaveServiceWriteQuestJournal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveTextQuestJournal(benchmark::State& state) {
  GameSaveData data = WithQuestJournal(state.range(0) == 1);
  // Captured apart from the data under test, where the raw form has no typed section left to
  // measure. The quest counters are therefore worked out alike for both arguments, and before the
  // loop, so they cost no measured time.
  const QuestProgressSave quests = QuarnBench::YearOldJournal()->Capture();
  state.counters["quest_bytes"] = static_cast<double>(
      Engine::Json::WriteIndented(Engine::Json::ToJson(quests, Engine::Json::Profile::Save)).size());
  // Only the copy loses its packs. The difference between the two counters is their share of the
  // section: 500,000 bytes with them and 200,000 without would mean 300,000 for the packs.
  QuestProgressSave withoutPacks = quests;
  withoutPacks.Journal.Packs.clear();
  state.counters["quest_bytes_without_packs"] = static_cast<double>(
      Engine::Json::WriteIndented(Engine::Json::ToJson(withoutPacks, Engine::Json::Profile::Save)).size());
  std::string text;
  for (auto _ : state) {
    text.clear();
    data.WriteSaveText(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveTextQuestJournal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The text is made once before the loop, so building it isn't timed; every pass writes the same
// text under the same name.
void BM_SaveStorageWrite(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  Fixture fixture;
  const std::string text = QuarnBench::LateGameColony().ToJsonText(Engine::Json::Profile::Save);
  for (auto _ : state) fixture.storage->Write("profile", text);
}
BENCHMARK(BM_SaveStorageWrite)->Unit(benchmark::kMillisecond);

void BM_FlushedFileWrite(benchmark::State& state) {
  Fixture fixture;
  const std::string text = QuarnBench::LateGameColony().ToJsonText(Engine::Json::Profile::Save);
  const std::filesystem::path path = fixture.folder / "flushed.json";
  for (auto _ : state) {
    // CreateNew asks for a file that isn't there yet, so the one from the pass before has to go
    // first. The deletion is therefore part of the measured time.
    Engine::FileSystem::DeleteFile(path);
    if (!Engine::FileSystem::WriteFile(path, text, Engine::CreateMode::CreateNew).ok) state.SkipWithError("no write");
  }
}
BENCHMARK(BM_FlushedFileWrite)->Unit(benchmark::kMillisecond);

void BM_SaveServiceLoad(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  Fixture fixture;
  SaveService service(fixture.storage.get(), &fixture.database, &fixture.clock);
  GameSaveData data = QuarnBench::LateGameColony();
  // One save before the loop gives TryLoad a file to read; its size is taken here too, outside the
  // timing.
  service.Save(data);
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(fixture.storage->PathFor("profile", ".json")));
  // Declared outside the loop, so from the second pass on TryLoad is given an optional that
  // already holds a save.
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
