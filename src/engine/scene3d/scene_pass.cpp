#include "engine/scene3d/scene_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/ui/pixel_texture.h"

namespace Engine {

void ScenePass::Draw() {
  stats = {};
  if (const Camera* camera = Camera::Main()) Draw(*camera);
}

ScenePass::~ScenePass() {
  if (picture != NoTexture) renderer.DestroyTexture(picture);
}

void ScenePass::Draw(const Camera& camera) {
  stats = {};
  order.clear();
  for (const SceneRenderer* item : SceneRenderer::Live())
    if (item->IsVisible()) order.push_back({item, camera.WorldToScreenPoint(item->SortPoint()).z});
  if (order.empty()) return;
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    if (a.renderer->SortingOrder() != b.renderer->SortingOrder())
      return a.renderer->SortingOrder() < b.renderer->SortingOrder();
    return a.depth > b.depth;
  });
  const Rect rect = camera.PixelRect();
  const int width = static_cast<int>(std::lround(rect.width));
  const int height = static_cast<int>(std::lround(rect.height));
  if (width <= 0 || height <= 0) return;
  raster.Begin(width, height);
  for (const Entry& entry : order) {
    batch.Clear();
    entry.renderer->AppendTriangles(camera, batch);
    if (batch.indices.empty()) continue;
    // Into the picture's own pixels, whose origin is the rectangle's corner.
    for (Vertex& vertex : batch.vertices) vertex.position -= rect.Position();
    raster.DrawTriangles(batch.vertices, batch.indices, UI::PixelTextures::Find(entry.renderer->Texture()));
  }
  stats.renderers = static_cast<int>(order.size());

  if (picture == NoTexture || pictureWidth != width || pictureHeight != height) {
    if (picture != NoTexture) renderer.DestroyTexture(picture);
    const TextureResult made = renderer.CreateTexture(width, height, raster.Pixels(), TextureFilter::Nearest);
    picture = made.ok ? made.texture : NoTexture;
    pictureWidth = width;
    pictureHeight = height;
  } else {
    renderer.UpdateTexture(picture, 0, 0, width, height, raster.Pixels());
  }
  if (picture == NoTexture) return;
  renderer.DrawTexture(picture, {std::round(rect.x), std::round(rect.y)});
  stats.drawCalls = 1;
}

}  // namespace Engine
