// The captain widgets under a live sheet: a picker over the eleven catalogue captains refreshed as
// the sheet's 0.25 s refresh does, and the drawn graphics' meshes rebuilt as a resize does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/captain_rank_insignia.h"
#include "ui/kit/captain_selection_cards_207.h"
#include "ui/kit/captain_shard_glass.h"
#include "ui_bench_tree.h"

namespace {

using namespace QuarnHalvane::UI;
using QuarnHalvane::Bench::AddPhoneCanvas;
using QuarnHalvane::Bench::AddRect;
using QuarnHalvane::Bench::Fill;

// The order matters to ElevenCaptains: index 4, CAP_P01, is the captain that comes and goes, while
// the picker's initial choice, CAP_B01, stays available.
const char* const Ids[] = {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_P01", "CAP_P02",
                           "CAP_P03", "CAP_P04", "CAP_P05", "CAP_O01", "CAP_O02"};

// Builds the cards afresh on each call. Only availability depends on the tick: at tick 1 CAP_P01
// is unavailable, at tick 2 it is back, so successive ticks always differ by one card.
CaptainSelectionCards207::Options ElevenCaptains(int tick) {
  CaptainSelectionCards207::Options options;
  for (int i = 0; i < 11; ++i) {
    CaptainCard207 card;
    card.Id = Ids[i];
    card.Name = std::string("Captain ") + Ids[i];
    card.Detail = "Lv " + std::to_string(10 + i) + " · ATK 1,240";
    card.State = std::to_string(30 + i) + " Shards";
    // One captain comes and goes, as a fleet leaves and returns.
    card.Available = i != 4 || tick % 2 == 0;
    options.emplace_back(std::move(card));
  }
  return options;
}

void BM_PickerOverElevenCardsRefresh(benchmark::State& state) {
  Engine::Runtime runtime;
  Engine::UI::Canvas::SetScreenSize({390, 844});
  Engine::UI::RectTransform& canvas = AddPhoneCanvas("Sheet");
  Engine::UI::RectTransform& content = AddRect("Content", canvas);
  Fill(content);
  int tick = 0;
  CaptainSelectionCards207::Picker picker;
  picker.key = "Pick";
  picker.title = "Captain to develop";
  picker.initial = "CAP_B01";
  // The tick is captured by reference, so the loop's increments reach the picker without choosing
  // again; the variable must outlive every refresh.
  picker.options = [&tick] { return ElevenCaptains(tick); };
  picker.current = [] { return true; };
  picker.apply = [](const std::optional<std::string>&) {};
  picker.english = true;
  const CaptainSelectionCards207::Refresh refresh = CaptainSelectionCards207::Choose(content, std::move(picker));
  // Layout left pending by building the picker is settled here, so that it does not fall into the
  // timed loop.
  Engine::UI::LayoutRebuilder::RebuildPending();
  for (auto _ : state) {
    // Advancing before the refresh makes the first timed one see tick 1, with CAP_P01 gone.
    ++tick;
    refresh();
  }
}
BENCHMARK(BM_PickerOverElevenCardsRefresh)->Unit(benchmark::kMicrosecond);

// The height follows the width at one and a half times: the arguments 90 and 324 give glass of 90
// by 135 and 324 by 486.
void BM_ShardGlassMesh(benchmark::State& state) {
  const float width = static_cast<float>(state.range(0));
  // The helper is made once outside the loop, so its construction is not timed.
  Engine::UI::VertexHelper vertices;
  for (auto _ : state) {
    CaptainShardGlass::Build(vertices, {0, 0, width, width * 1.5f});
    benchmark::DoNotOptimize(vertices.Mesh().vertices.data());
  }
}
BENCHMARK(BM_ShardGlassMesh)->Arg(90)->Arg(324)->Unit(benchmark::kMicrosecond);

void BM_RankInsigniaMeshWithCrest(benchmark::State& state) {
  Engine::UI::VertexHelper vertices;
  for (auto _ : state) {
    // The inputs stay the same throughout, so each iteration builds the same insignia.
    CaptainRankInsignia::Build(vertices, {0, 0, 62, 63}, 5, 3, true, {0.88f, 0.74f, 0.43f, 1});
    benchmark::DoNotOptimize(vertices.Mesh().vertices.data());
  }
}
BENCHMARK(BM_RankInsigniaMeshWithCrest)->Unit(benchmark::kMicrosecond);

}  // namespace
