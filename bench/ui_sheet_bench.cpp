// Layout and drawing of a sheet of 200 widgets on the software renderer: a scroll view whose
// column holds 100 rows, each a panel with a label, as the HUD's lists are built. Time per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/render/surface.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_render_pass.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_bench_tree.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

constexpr int kRows = 100;  // a panel and a label each
constexpr int kWidth = 390;
constexpr int kHeight = 844;

using QuarnHalvane::Bench::AddPhoneCanvas;
using QuarnHalvane::Bench::AddRect;
using QuarnHalvane::Bench::Fill;

struct Sheet {
  ScrollRect* scroll = nullptr;
  std::vector<Text*> labels;
};

Sheet BuildSheet() {
  Sheet sheet;
  RectTransform& canvas = AddPhoneCanvas("SheetCanvas");

  RectTransform& view = AddRect("View", canvas);
  Fill(view, {-16, -16});
  view.GetGameObject().AddComponent<UI::Image>()->SetColor(Color(0.08f, 0.1f, 0.14f));
  sheet.scroll = view.GetGameObject().AddComponent<ScrollRect>();
  RectTransform& viewport = AddRect("Viewport", view);
  Fill(viewport);
  viewport.GetGameObject().AddComponent<RectMask2D>();
  RectTransform& content = AddRect("Content", viewport);
  content.SetAnchorMin({0, 1});
  content.SetAnchorMax({1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  auto* column = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
  column->SetSpacing(6);
  column->SetChildControlWidth(true);
  column->SetChildControlHeight(true);
  column->SetChildForceExpandHeight(false);
  content.GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  sheet.scroll->SetContent(&content);
  sheet.scroll->SetViewport(&viewport);

  for (int r = 0; r < kRows; ++r) {
    RectTransform& panel = AddRect("Row" + std::to_string(r), content);
    panel.GetGameObject().AddComponent<UI::Image>()->SetColor(Color(0.15f, 0.2f, 0.3f));
    panel.GetGameObject().AddComponent<LayoutElement>()->SetPreferredHeight(44);
    RectTransform& label = AddRect("Label", panel);
    Fill(label, {-16, 0});
    auto* text = label.GetGameObject().AddComponent<Text>();
    text->SetText("Metal deposit " + std::to_string(r) + "  <b>+" + std::to_string(r * 25) + "</b>");
    text->SetFontSize(15);
    text->SetAlignment(TextAnchor::MiddleLeft);
    sheet.labels.push_back(text);
  }
  return sheet;
}

struct Bench {
  Runtime runtime;
  std::unique_ptr<Surface> surface;
  std::unique_ptr<CanvasRenderPass> pass;  // after the surface, so it goes first
  Sheet sheet;

  Bench() {
    Canvas::SetScreenSize({kWidth, kHeight});
    SurfaceCreateResult created = Surface::Create(kWidth, kHeight);
    if (!created.ok) {
      std::fprintf(stderr, "no software surface: %s\n", created.error.c_str());
      std::abort();
    }
    surface = std::move(created.surface);
    pass = std::make_unique<CanvasRenderPass>(surface->GetRenderer());
    sheet = BuildSheet();
    Frame();
  }

  void Frame() {
    Renderer& renderer = surface->GetRenderer();
    renderer.BeginFrame({0, 0, 0, 255});
    pass->Draw();  // lays out what is pending first
    renderer.EndFrame();
  }
};

// A frame in which nothing changed: every graphic is walked and drawn from its kept mesh.
void BM_SheetSteadyFrame(benchmark::State& state) {
  Bench bench;
  for (auto _ : state) bench.Frame();
  state.counters["graphics"] = bench.pass->LastStats().graphics;
}
BENCHMARK(BM_SheetSteadyFrame)->Unit(benchmark::kMicrosecond);

// One label's text changed: the column reflows and the label is set again before drawing.
void BM_SheetFrameAfterOneTextChange(benchmark::State& state) {
  Bench bench;
  Text* changing = bench.sheet.labels[3];
  int count = 0;
  for (auto _ : state) {
    changing->SetText("Metal deposit " + std::to_string(++count % 1000));
    bench.Frame();
  }
}
BENCHMARK(BM_SheetFrameAfterOneTextChange)->Unit(benchmark::kMicrosecond);

// Scrolling: every row moves, so every shown text is placed anew on the screen's pixels.
void BM_SheetScrollingFrame(benchmark::State& state) {
  Bench bench;
  float position = 0;
  for (auto _ : state) {
    position = position >= 1 ? 0 : position + 0.01f;
    bench.sheet.scroll->SetVerticalNormalizedPosition(1 - position);
    bench.Frame();
  }
}
BENCHMARK(BM_SheetScrollingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
