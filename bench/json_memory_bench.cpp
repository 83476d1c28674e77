// Heap held by a parsed document of many numbers, the shape that costs the most per byte of
// save: the peak during the parse and what the document keeps, per element, and the time to
// parse and to destroy it (without a memory bound). Then the largest save the size limit
// accepts, of several shapes, with its bulk in a member this build does not know, in a section
// kept as raw JSON or in a typed one, as a load parses and reads it: its peak heap beside the
// text, and whether the memory bound refused it. Then how much of the bound the late-game save
// needs. Every allocation of this program is counted.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "core/save/game_save_data.h"
#include "engine/io/file_system.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "late_game_sections.h"

namespace {

std::atomic<std::size_t> heapInUse{0};
std::atomic<std::size_t> heapPeak{0};

void* Counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t now = heapInUse.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  std::size_t peak = heapPeak.load(std::memory_order_relaxed);
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return p;
}

void Uncount(void* p) {
  if (p == nullptr) return;
  heapInUse.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }
void* operator new[](std::size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }
void* operator new(std::size_t size, std::align_val_t align) {
  return Counted(std::aligned_alloc(static_cast<std::size_t>(align), (size + static_cast<std::size_t>(align) - 1) &
                                                                         ~(static_cast<std::size_t>(align) - 1)));
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { Uncount(p); }
void operator delete[](void* p) noexcept { Uncount(p); }
void operator delete(void* p, std::size_t) noexcept { Uncount(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncount(p); }
void operator delete(void* p, std::align_val_t) noexcept { Uncount(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Uncount(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Uncount(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Uncount(p); }

namespace {

// A save-like array of counters of mixed widths, each written as the indented writer does
// ("\n    1234,") or compact ("1234,"), until the text reaches `bytes`.
std::string NumbersText(std::size_t bytes, bool indented, std::size_t& count) {
  std::string text;
  text.reserve(bytes + 64);
  text += indented ? "{\n  \"Values\": [" : "[";
  std::uint32_t seed = 7;
  count = 0;
  while (text.size() < bytes) {
    seed = seed * 1664525u + 1013904223u;
    if (count > 0) text += ',';
    if (indented) text += "\n    ";
    // Mostly small values, as counts and levels are, some timestamps and a few negative.
    const std::uint32_t pick = seed >> 28;
    const std::int64_t value = pick < 10   ? (seed >> 20) % 10
                               : pick < 14 ? (seed >> 8) % 100'000
                                           : 1'767'000'000 + (seed >> 4) % 1'000'000;
    text += std::to_string(pick == 15 ? -value : value);
    ++count;
  }
  text += indented ? "\n  ]\n}" : "]";
  return text;
}

void BM_ParseNumbersMemory(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto megabytes = static_cast<std::size_t>(state.range(0));
  const bool indented = state.range(1) != 0;
  std::size_t count = 0;
  const std::string text = NumbersText(megabytes << 20, indented, count);
  double parseSeconds = 0;
  double destroySeconds = 0;
  std::size_t peak = 0;
  std::size_t kept = 0;
  for (auto _ : state) {
    const std::size_t before = heapInUse.load();
    heapPeak.store(before);
    const auto start = Clock::now();
    Engine::Json::ParseOptions unbounded;
    unbounded.MaxBuiltBytes = SIZE_MAX;
    auto* result = new Engine::Json::ParseResult(Engine::Json::Parse(text, unbounded));
    const auto parsed = Clock::now();
    if (!result->ok) return state.SkipWithError(result->error.Message.c_str());
    kept = heapInUse.load() - before;
    peak = heapPeak.load() - before;
    const auto destroyStart = Clock::now();
    delete result;
    const auto destroyed = Clock::now();
    parseSeconds += std::chrono::duration<double>(parsed - start).count();
    destroySeconds += std::chrono::duration<double>(destroyed - destroyStart).count();
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["elements"] = static_cast<double>(count);
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_with_text_MB"] = static_cast<double>(peak + text.size()) / 1e6;
  state.counters["kept_bytes_per_element"] = static_cast<double>(kept) / static_cast<double>(count);
  state.counters["peak_bytes_per_element"] = static_cast<double>(peak) / static_cast<double>(count);
  state.counters["parse_ms"] = parseSeconds / iterations * 1e3;
  state.counters["destroy_ms"] = destroySeconds / iterations * 1e3;
}
// Megabytes of text, compact (0) or indented (1).
BENCHMARK(BM_ParseNumbersMemory)
    ->Args({8, 0})
    ->Args({8, 1})
    ->Args({64, 0})
    ->Args({64, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// Where the bulk of a save sits: a member this build does not know, a section kept as raw JSON,
// a typed one.
const char* const BulkOpen[] = {R"(, "Future": [)", R"(, "Research": {"Bulk": [)", R"(, "Buildings": [)"};
const char* const BulkClose[] = {"]}", "]}}", "]}"};

// A save of the largest size the limit accepts whose bulk is one member, of one shape: `unit`
// repeated, comma-separated, inside an array.
std::string LargestSave(const std::string& unit, bool members, std::size_t where) {
  const std::size_t limit = Engine::FileSystem::DefaultMaxReadBytes;
  std::string text = R"({"SchemaVersion": 26, "ResourceModelVersion": 79, "LastSeenTimestamp": 1767000000)";
  text.reserve(limit);
  if (members) {
    // Countless small unknown members instead of one large one.
    for (std::size_t i = 0; text.size() + 40 < limit; ++i) text += ", \"F" + std::to_string(i) + "\": [1, 2, 3]";
    return text + "}";
  }
  text += BulkOpen[where];
  const std::string repeated = unit + ",";
  while (text.size() + repeated.size() + 8 < limit) text += repeated;
  text.pop_back();
  return text + BulkClose[where];
}

// Shape 0: compact one-digit numbers; 1: indented numbers; 2: nested one-element arrays;
// 3: small objects; 4: chains of 200 nested objects; 5: 100 kB strings; 6: short strings;
// 7: a million small unknown members; 8: empty objects. Bulk 0: unknown; 1: in Research;
// 2: in Buildings.
void BM_LargestSaveLoadMemory(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  std::string chain;
  for (int i = 0; i < 200; ++i) chain += "{\"a\":";
  chain += "1" + std::string(200, '}');
  const std::string units[] = {"1",     "\n    7", "[1]", "{\"a\":1}", chain, "\"" + std::string(100'000, 'x') + "\"",
                               "\"a\"", "",        "{}"};
  const auto shape = static_cast<std::size_t>(state.range(0));
  const auto where = static_cast<std::size_t>(state.range(1));
  const std::string text = LargestSave(units[shape], shape == 7, where);
  std::size_t peak = 0;
  bool refused = false;
  for (auto _ : state) {
    const std::size_t before = heapInUse.load();
    heapPeak.store(before);
    {
      const Engine::Json::ParseResult parsed =
          Engine::Json::Parse(text, QuarnHalvane::Core::GameSaveData::ParseOptions());
      refused = !parsed.ok && parsed.error.TooLarge;
      if (!parsed.ok && !refused) return state.SkipWithError(parsed.error.Message.c_str());
      QuarnHalvane::Core::GameSaveData data;
      Engine::Json::ReadContext context;
      if (!refused && !data.ReadFrom(parsed, context)) return state.SkipWithError("the save did not read");
      benchmark::DoNotOptimize(data);
    }
    peak = heapPeak.load() - before;
  }
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_with_text_MB"] = static_cast<double>(peak + text.size()) / 1e6;
  state.counters["refused"] = refused ? 1 : 0;
}
BENCHMARK(BM_LargestSaveLoadMemory)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The smallest memory bound under which the late-game save still parses, beside the bound of
// the default read limit, and the heap its document keeps.
void BM_LateGameSaveBound(benchmark::State& state) {
  const std::string text = QuarnBench::LateGameColony().ToJsonText(Engine::Json::Profile::Save);
  std::size_t needed = 0;
  std::size_t kept = 0;
  for (auto _ : state) {
    std::size_t low = 0;
    std::size_t high = std::size_t{1} << 30;  // refused at low, accepted at high
    Engine::Json::ParseOptions options;
    while (high - low > 1024) {
      options.MaxBuiltBytes = low + (high - low) / 2;
      (Engine::Json::Parse(text, options).ok ? high : low) = options.MaxBuiltBytes;
    }
    needed = high;
    const std::size_t before = heapInUse.load();
    const Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
    kept = heapInUse.load() - before;
    benchmark::DoNotOptimize(parsed);
  }
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["bound_needed_MB"] = static_cast<double>(needed) / 1e6;
  state.counters["document_heap_MB"] = static_cast<double>(kept) / 1e6;
  state.counters["default_bound_MB"] =
      static_cast<double>(Engine::Json::ParseOptions::BuiltBytesFor(Engine::FileSystem::DefaultMaxReadBytes)) / 1e6;
}
BENCHMARK(BM_LateGameSaveBound)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
