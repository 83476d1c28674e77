// Every picture the game ships decoded from its bytes in memory, as the start decodes those it
// shows: the files are read once before timing, so the figure is the decoding alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/assets.h"
#include "engine/io/file_system.h"
#include "engine/render/png_reader.h"

namespace {

void BM_DecodeShippedPictures(benchmark::State& state) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Engine::Assets::BuildRoot())) {
    if (entry.path().extension() != ".png") continue;
    Engine::FileReadResult read = Engine::FileSystem::ReadFile(entry.path().string());
    if (read.ok) files.push_back(std::move(read.bytes));
  }
  if (files.empty()) {
    state.SkipWithError("no pictures");
    return;
  }
  int64_t pixels = 0;
  for (auto _ : state) {
    for (const std::string& file : files) {
      Engine::PngReadResult decoded = Engine::DecodePng(file, "picture.png");
      if (!decoded.ok) {
        state.SkipWithError(decoded.error.c_str());
        return;
      }
      pixels += static_cast<int64_t>(decoded.image.width) * decoded.image.height;
      benchmark::DoNotOptimize(decoded.image.rgba.data());
    }
  }
  state.counters["pictures"] = static_cast<double>(files.size());
  state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_DecodeShippedPictures)->Unit(benchmark::kMillisecond);

}  // namespace
