// Layout of a sheet of 200 widgets: a scrolling column of 40 rows, each a horizontal group of
// five label-sized cells with layout elements, as the HUD's sheets are built.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "ui_bench_tree.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

constexpr int kRows = 40;
constexpr int kCellsPerRow = 5;

using QuarnHalvane::Bench::AddPhoneCanvas;
using QuarnHalvane::Bench::AddRect;
using QuarnHalvane::Bench::Fill;

struct Sheet {
  RectTransform* canvas = nullptr;
  RectTransform* content = nullptr;
  std::vector<LayoutElement*> cells;
};

Sheet BuildSheet() {
  Sheet sheet;
  sheet.canvas = &AddPhoneCanvas("SheetCanvas");

  RectTransform& viewport = AddRect("Viewport", *sheet.canvas);
  Fill(viewport, {-8, -8});
  RectTransform& content = AddRect("Content", viewport);
  content.SetAnchorMin({0, 1});
  content.SetAnchorMax({1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  auto* column = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
  column->SetSpacing(12);
  column->SetPadding({2, 2, 0, 16});
  column->SetChildForceExpandHeight(false);
  content.GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  sheet.content = &content;

  for (int r = 0; r < kRows; ++r) {
    RectTransform& row = AddRect("Row" + std::to_string(r), content);
    auto* line = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    line->SetSpacing(6);
    line->SetChildForceExpandWidth(false);
    line->SetChildAlignment(TextAnchor::MiddleLeft);
    for (int c = 0; c < kCellsPerRow; ++c) {
      RectTransform& cell = AddRect("Label", row);
      auto* element = cell.GetGameObject().AddComponent<LayoutElement>();
      element->SetMinWidth(30);
      element->SetPreferredWidth(c == 0 ? 120.0f : 60.0f);
      element->SetFlexibleWidth(c == 0 ? 1.0f : 0.0f);
      element->SetPreferredHeight(c == 2 ? 30.0f : 24.0f);
      sheet.cells.push_back(element);
    }
  }
  return sheet;
}

// One cell's text changed size: the whole sheet reflows in the frame's pass.
void BM_SheetReflowAfterOneChange(benchmark::State& state) {
  Runtime runtime;
  Canvas::SetScreenSize({1080, 1920});
  Sheet sheet = BuildSheet();
  LayoutRebuilder::RebuildPending();
  LayoutElement* changing = sheet.cells[sheet.cells.size() / 2];
  bool tall = false;
  for (auto _ : state) {
    tall = !tall;
    changing->SetPreferredHeight(tall ? 48.0f : 24.0f);
    LayoutRebuilder::RebuildPending();
    benchmark::DoNotOptimize(sheet.content->Rect().height);
  }
}
BENCHMARK(BM_SheetReflowAfterOneChange);

// The screen turned: the canvas changes size and every widget is laid out and placed anew, then
// read as drawing would read it.
void BM_SheetReflowAfterScreenResizeAndReadCorners(benchmark::State& state) {
  Runtime runtime;
  Canvas::SetScreenSize({1080, 1920});
  Sheet sheet = BuildSheet();
  LayoutRebuilder::RebuildPending();
  bool landscape = false;
  for (auto _ : state) {
    landscape = !landscape;
    Canvas::SetScreenSize(landscape ? Vector2{1920, 1080} : Vector2{1080, 1920});
    LayoutRebuilder::RebuildPending();
    float sum = 0;
    for (const LayoutElement* cell : sheet.cells) sum += cell->GetRectTransform()->GetWorldCorners()[2].x;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SheetReflowAfterScreenResizeAndReadCorners);

// Opening a sheet: building its 200 widgets and the first layout, then closing it.
void BM_SheetBuildLayoutAndClose(benchmark::State& state) {
  Runtime runtime;
  Canvas::SetScreenSize({1080, 1920});
  for (auto _ : state) {
    Sheet sheet = BuildSheet();
    LayoutRebuilder::RebuildPending();
    benchmark::DoNotOptimize(sheet.content->Rect().height);
    Object::Destroy(&sheet.canvas->GetGameObject());
    runtime.Step(1.0 / 60);
  }
}
BENCHMARK(BM_SheetBuildLayoutAndClose)->Unit(benchmark::kMicrosecond);

}  // namespace
