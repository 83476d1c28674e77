#pragma once

#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

namespace Engine {

class Camera;
class SceneRenderer;

// Draws the scene's visible renderers through the main camera (Camera::Main), back to front:
// by sorting order, then the farthest sort point first. The window and the headless surface
// run it before the UI's canvases, so the UI stays on top. Pixel textures are created on the
// renderer the first time they are drawn; the pass must not outlive the renderer.
class ScenePass {
 public:
  explicit ScenePass(Renderer& renderer) : renderer(renderer) {}
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  void Draw();
  void Draw(const Camera& camera);

  struct Stats {
    int renderers = 0;
    int drawCalls = 0;
  };
  const Stats& LastStats() const { return stats; }

 private:
  TextureId RendererTexture(TextureId texture);

  Renderer& renderer;
  std::unordered_map<TextureId, TextureId> uploaded;
  struct Entry {
    const SceneRenderer* renderer;
    float depth;
  };
  std::vector<Entry> order;
  Mesh batch;
  Stats stats;
};

}  // namespace Engine
