#include "engine/scene3d/scene_pass.h"

#include <algorithm>

#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/ui/pixel_texture.h"

namespace Engine {

void ScenePass::Draw() {
  stats = {};
  if (const Camera* camera = Camera::Main()) Draw(*camera);
}

void ScenePass::Draw(const Camera& camera) {
  stats = {};
  order.clear();
  for (const SceneRenderer* item : SceneRenderer::Live())
    if (item->IsVisible()) order.push_back({item, camera.WorldToScreenPoint(item->SortPoint()).z});
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    if (a.renderer->SortingOrder() != b.renderer->SortingOrder())
      return a.renderer->SortingOrder() < b.renderer->SortingOrder();
    return a.depth > b.depth;
  });
  const Rect rect = camera.PixelRect();
  renderer.PushClip(rect);
  for (const Entry& entry : order) {
    batch.Clear();
    entry.renderer->AppendTriangles(camera, batch);
    if (batch.indices.empty()) continue;
    renderer.DrawTriangles(batch.vertices, batch.indices, RendererTexture(entry.renderer->Texture()));
    ++stats.drawCalls;
  }
  renderer.PopClip();
  stats.renderers = static_cast<int>(order.size());
}

TextureId ScenePass::RendererTexture(TextureId texture) {
  const UI::PixelTexture* pixels = UI::PixelTextures::Find(texture);
  if (!pixels) return texture;
  if (auto found = uploaded.find(texture); found != uploaded.end()) return found->second;
  // A failed upload draws plain rather than being retried every frame.
  const TextureResult made = renderer.CreateTexture(pixels->width, pixels->height, pixels->rgba, pixels->filter);
  uploaded.emplace(texture, made.ok ? made.texture : NoTexture);
  return made.ok ? made.texture : NoTexture;
}

}  // namespace Engine
