// Our JSON parser against simdjson's DOM parser on the late-game save file (about 1.36 MB of
// indented text), measured side by side in one run, and the indented writer on the same save.
#include <benchmark/benchmark.h>

#include <simdjson.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/time_provider.h"
#include "engine/io/data_folder.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "late_game_sections.h"
#include "session/file_save_storage.h"
#include "session/save_service.h"

namespace {

using namespace QuarnHalvane::Core;
using namespace QuarnHalvane::Session;

// The save file exactly as the save service writes it.
std::string MakeSaveText() {
  Engine::Log::SetEchoToStderr(false);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quarn-json-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  Engine::DataFolder::Set(folder);
  std::string text;
  {
    FileSaveStorage storage("saves");
    GameDatabase database;
    GameClock clock{std::make_shared<FakeTimeProvider>(1'767'000'000), 0};
    SaveService service(&storage, &database, &clock);
    GameSaveData data = QuarnBench::LateGameColony();
    service.Save(data);
    text = storage.Read("profile").value_or(std::string());
  }
  Engine::DataFolder::Clear();
  std::filesystem::remove_all(folder);
  return text;
}

const std::string& SaveText() {
  static const std::string text = MakeSaveText();
  return text;
}

void SetBytes(benchmark::State& state, std::size_t size) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
  state.counters["document_bytes"] = static_cast<double>(size);
}

// Parsing and dropping the document, as a load does.
void BM_SaveParseOurs(benchmark::State& state) {
  const std::string& text = SaveText();
  for (auto _ : state) {
    Engine::Json::ParseResult result = Engine::Json::Parse(text);
    if (!result.ok) return state.SkipWithError(result.error.Message.c_str());
    benchmark::DoNotOptimize(result);
  }
  SetBytes(state, text.size());
}
BENCHMARK(BM_SaveParseOurs)->Unit(benchmark::kMillisecond);

// simdjson's DOM parser with its buffers kept from one parse to the next, as it is meant to run.
void BM_SaveParseSimdjson(benchmark::State& state) {
  const simdjson::padded_string padded(SaveText());
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS) return state.SkipWithError("simdjson refused the save");
    benchmark::DoNotOptimize(root);
  }
  SetBytes(state, padded.size());
}
BENCHMARK(BM_SaveParseSimdjson)->Unit(benchmark::kMillisecond);

// Both parsers in turn on every iteration, so that a busy machine slows both alike; the ratio
// counter is our throughput over simdjson's.
void BM_SaveParseRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& text = SaveText();
  const simdjson::padded_string padded(text);
  simdjson::dom::parser parser;
  Clock::duration ours{};
  Clock::duration theirs{};
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      Engine::Json::ParseResult result = Engine::Json::Parse(text);
      if (!result.ok) return state.SkipWithError(result.error.Message.c_str());
      benchmark::DoNotOptimize(result);
    }
    const auto middle = Clock::now();
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS) return state.SkipWithError("simdjson refused the save");
    benchmark::DoNotOptimize(root);
    const auto stop = Clock::now();
    ours += middle - start;
    theirs += stop - middle;
  }
  const double bytes = static_cast<double>(text.size()) * static_cast<double>(state.iterations());
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  state.counters["ours_MBps"] = bytes / seconds(ours) / 1e6;
  state.counters["simdjson_MBps"] = bytes / seconds(theirs) / 1e6;
  state.counters["ratio"] = seconds(theirs) / seconds(ours);
  state.counters["document_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveParseRatio)->Unit(benchmark::kMillisecond);

// The save's indented text, written from its parsed document.
void BM_SaveWriteIndented(benchmark::State& state) {
  const Engine::Json::Value document = Engine::Json::Parse(SaveText()).Value;
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = Engine::Json::WriteIndented(document);
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  SetBytes(state, size);
}
BENCHMARK(BM_SaveWriteIndented)->Unit(benchmark::kMillisecond);

}  // namespace
