// One frame of a busy screen on the headless software surface: 200 tinted textured quads
// (panels and icons) and 50 short texts drawn from the glyph atlas.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/sprite_mesh.h"
#include "engine/render/surface.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_mesh.h"

namespace {

using namespace Engine;

constexpr int kWidth = 390 * 2;
constexpr int kHeight = 844 * 2;

// Frames alike draw nothing after the first where the renderer keeps its picture; frames that
// change (here only the clear colour, every other frame) draw everything.
void RenderFrames(benchmark::State& state, bool changing) {
  SurfaceCreateResult created = Surface::Create(kWidth, kHeight);
  FontLoadResult loaded = Font::Load(FontFaces::DejaVuSans());
  if (!created.ok || !loaded.ok) {
    state.SkipWithError("no surface or font");
    return;
  }
  Renderer& renderer = created.surface->GetRenderer();
  std::vector<uint8_t> pixels(32 * 32 * 4, 255);
  TextureResult texture = renderer.CreateTexture(32, 32, pixels, TextureFilter::Linear);
  const Sprite sprite{texture.texture, Vector2(32, 32), Rect(0, 0, 32, 32), SpriteBorder{8, 8, 8, 8}, 100};
  GlyphAtlas atlas(renderer, *loaded.font);
  TextLayout layout(*loaded.font);
  TextSettings settings;
  settings.fontSize = 14;
  settings.scaleFactor = 2;
  settings.alignment = UI::TextAnchor::MiddleCenter;

  uint8_t frame = 0;
  for (auto _ : state) {
    renderer.BeginFrame(Color32{18, static_cast<uint8_t>(changing ? 23 + (++frame & 1) : 23), 33, 255});
    Mesh quads;
    for (int i = 0; i < 200; ++i) {
      const float x = static_cast<float>((i % 10) * 78);
      const float y = static_cast<float>((i / 10) * 84);
      AppendSimpleSpriteMesh(quads, &sprite, Rect(x, y, 70, 70), Color(0.2f, 0.4f, 0.8f, 0.9f));
    }
    renderer.DrawMesh(quads);
    std::vector<Mesh> texts;
    for (int i = 0; i < 50; ++i) {
      const Rect rect(static_cast<float>((i % 5) * 78), static_cast<float>((i / 5) * 84), 78, 30);
      const TextLayoutResult laid = layout.Layout("Kışla ★ " + std::to_string(i), settings, rect);
      AppendTextMeshes(texts, laid, atlas, settings.scaleFactor);
    }
    for (Mesh& mesh : texts) {
      for (Vertex& vertex : mesh.vertices) vertex.position = vertex.position * settings.scaleFactor;
      renderer.DrawMesh(mesh);
    }
    renderer.EndFrame();
    benchmark::ClobberMemory();
  }
}
void BM_RenderFrame(benchmark::State& state) { RenderFrames(state, false); }
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

void BM_RenderChangingFrame(benchmark::State& state) { RenderFrames(state, true); }
BENCHMARK(BM_RenderChangingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
