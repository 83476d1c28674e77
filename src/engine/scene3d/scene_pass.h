#pragma once

#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene3d/scene_raster.h"

namespace Engine {

class Camera;
class SceneRenderer;

// Draws the scene's visible renderers through the main camera (Camera::Main), back to front:
// by sorting order, then the farthest sort point first. The window and the headless surface
// run it before the UI's canvases, so the UI stays on top. The scene is composed on the CPU
// (SceneRaster) and reaches the renderer as one picture over the camera's pixel rectangle, so
// both targets show the same pixels; renderers draw with pixel textures only (others plain).
// The pass must not outlive the renderer.
class ScenePass {
 public:
  explicit ScenePass(Renderer& renderer) : renderer(renderer) {}
  ~ScenePass();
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
  Renderer& renderer;
  SceneRaster raster;
  TextureId picture = NoTexture;
  int pictureWidth = 0;
  int pictureHeight = 0;
  struct Entry {
    const SceneRenderer* renderer;
    float depth;
  };
  std::vector<Entry> order;
  Mesh batch;
  Stats stats;
};

}  // namespace Engine
