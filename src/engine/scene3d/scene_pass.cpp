#include "engine/scene3d/scene_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/parallel_for.h"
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

int SceneComposition::Collect(const Camera& camera) {
  order.clear();
  for (const SceneRenderer* item : SceneRenderer::Live())
    if (item->IsVisible() && camera.Sees(item->Layer()))
      order.push_back({item, camera.WorldToScreenPoint(item->SortPoint()).z});
  if (order.empty()) return 0;
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    if (a.renderer->SortingOrder() != b.renderer->SortingOrder())
      return a.renderer->SortingOrder() < b.renderer->SortingOrder();
    return a.depth > b.depth;
  });
  return static_cast<int>(order.size());
}

namespace {

// Whether every vertex lies a pixel or more beyond one side of the picture, so that no triangle
// of them reaches a pixel's centre.
bool WhollyOutside(const std::vector<Vertex>& vertices, float width, float height) {
  const auto all = [&](auto beyond) { return std::all_of(vertices.begin(), vertices.end(), beyond); };
  return all([](const Vertex& v) { return v.position.x < -1; }) ||
         all([width](const Vertex& v) { return v.position.x > width + 1; }) ||
         all([](const Vertex& v) { return v.position.y < -1; }) ||
         all([height](const Vertex& v) { return v.position.y > height + 1; });
}

}  // namespace

void SceneComposition::Gather(const Camera& camera) {
  const Rect rect = camera.PixelRect();
  if (batches.size() < order.size()) batches.resize(order.size());
  shows.assign(order.size(), 0);
  const auto gather = [&](size_t i) {
    Mesh& batch = batches[i];
    batch.Clear();
    order[i].renderer->AppendTriangles(camera, batch);
    if (batch.indices.empty()) return;
    // Into the picture's own pixels, whose origin is the rectangle's corner.
    for (Vertex& vertex : batch.vertices) vertex.position -= rect.Position();
    // Nothing of it is drawn: a picture off the screen is not decoded for it.
    shows[i] = !WhollyOutside(batch.vertices, rect.width, rect.height);
  };
  // Each renderer fills a batch of its own: those that allow it are gathered on the helper
  // threads, a stage of many small meshes costing most of its frame here; the others in order.
  concurrent.clear();
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i].renderer->AppendsConcurrently())
      concurrent.push_back(i);
    else
      gather(i);
  }
  // A few renderers a task, so that handing one out costs little beside it.
  const int count = static_cast<int>(concurrent.size());
  const int tasks = std::min(count, 4 * ParallelWidth());
  if (tasks <= 1) {
    for (const size_t i : concurrent) gather(i);
  } else {
    ParallelFor(tasks, [&](int task) {
      for (int k = count * task / tasks, end = count * (task + 1) / tasks; k < end; ++k)
        gather(concurrent[static_cast<size_t>(k)]);
    });
  }
  drawn.clear();
  drawnBatches.clear();
  textures.clear();
  for (size_t i = 0; i < order.size(); ++i) {
    if (!shows[i]) continue;
    drawn.push_back(order[i].renderer);
    drawnBatches.push_back(i);
    textures.push_back(order[i].renderer->Texture());
  }
}

void SceneComposition::DecodeAhead(const Camera& camera) {
  // Gathering is the price of a frame's composition: it is paid again only when a renderer with
  // a picture waiting joins, as a picture off the screen waits until it shows.
  const auto unasked = [this](const Entry& entry) {
    const TextureId texture = entry.renderer->Texture();
    return UI::PixelTextures::Waiting(texture) && std::find(asked.begin(), asked.end(), texture) == asked.end();
  };
  if (std::none_of(order.begin(), order.end(), unasked)) return;
  Gather(camera);
  UI::PixelTextures::DecodeAhead(textures);
  asked.clear();
  for (const Entry& entry : order) asked.push_back(entry.renderer->Texture());
}

void SceneComposition::Draw(const Camera& camera, SceneRaster& raster) {
  Gather(camera);
  // The first frame of a scene meets most of its pictures at once.
  UI::PixelTextures::Decode(textures);
  shown.clear();
  for (size_t i = 0; i < drawn.size(); ++i) {
    const Mesh& batch = batches[drawnBatches[i]];
    shown.push_back({batch.vertices, batch.indices, UI::PixelTextures::Find(textures[i]), drawn[i]->TilesSurface()});
  }
  raster.Draw(shown);
}

void ScenePass::Draw(const Camera& camera) {
  stats = {};
  const int seen = composition.Collect(camera);
  if (seen == 0) return;
  const Rect rect = camera.PixelRect();
  const int width = static_cast<int>(std::lround(rect.width));
  const int height = static_cast<int>(std::lround(rect.height));
  if (width <= 0 || height <= 0) return;
  stats.renderers = seen;

  if (picture == NoTexture || pictureWidth != width || pictureHeight != height) {
    if (picture != NoTexture) renderer.DestroyTexture(picture);
    // Made clear: its pixels come as it is drawn.
    raster.Begin(width, height);
    const TextureResult made = renderer.CreateTexture(width, height, raster.Pixels(), TextureFilter::Nearest);
    picture = made.ok ? made.texture : NoTexture;
    pictureWidth = width;
    pictureHeight = height;
  }
  if (picture == NoTexture) return;
  composition.DecodeAhead(camera);
  composing = &camera;
  renderer.DrawTexture(picture, {std::round(rect.x), std::round(rect.y)}, *this);
  stats.drawCalls = 1;
}

std::span<const uint8_t> ScenePass::Pixels() {
  raster.Begin(pictureWidth, pictureHeight);
  composition.Draw(*composing, raster);
  return raster.Pixels();
}

}  // namespace Engine
