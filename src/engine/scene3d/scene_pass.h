#pragma once

#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene3d/scene_raster.h"

namespace Engine {

class Camera;
class SceneRenderer;

// The visible renderers on a camera's layers, composed into a raster back to front: by sorting
// order, then the farthest sort point first. Within a renderer, its triangles go in the order it
// gives them: with no depth buffer, painter's order is the whole of visibility. The lists are
// kept between frames, so that a frame allocates nothing once they have grown.
class SceneComposition {
 public:
  // Gathers and orders what the camera sees; the number of renderers.
  int Collect(const Camera& camera);
  // Draws what Collect gathered over what the raster holds.
  void Draw(const Camera& camera, SceneRaster& raster);
  // Starts decoding the pictures of what Collect gathered that shows, on threads of their own
  // (UI::PixelTextures::DecodeAhead): a scene first drawn under a cover, as the launch screen's,
  // has them ready when it is first composed.
  void DecodeAhead(const Camera& camera);

 private:
  struct Entry {
    const SceneRenderer* renderer;
    float depth;
  };
  // The triangles of what Collect gathered that show, with their textures.
  void Gather(const Camera& camera);

  std::vector<Entry> order;
  // The triangles of each renderer, gathered before any is drawn so that their pictures are
  // decoded together; kept, as the lists above are.
  std::vector<Mesh> batches;   // one per renderer of `order`
  std::vector<uint8_t> shows;  // per renderer of `order`: its batch has a triangle on the picture
  std::vector<const SceneRenderer*> drawn;
  std::vector<size_t> drawnBatches;  // the batch of each of `drawn`
  std::vector<size_t> concurrent;    // the renderers of `order` gathered on the helper threads
  std::vector<TextureId> textures;
  std::vector<SceneRaster::Batch> shown;
  std::vector<TextureId> asked;  // the textures of what Collect gathered when DecodeAhead last gathered
};

// Draws the scene's visible renderers through the main camera (Camera::Main), back to front
// (SceneComposition). The window and the headless surface run it before the UI's canvases, so
// the UI stays on top. The scene is composed on the CPU (SceneRaster) and reaches the renderer
// as one picture over the camera's pixel rectangle, so both targets show the same pixels;
// renderers draw with pixel textures only (others plain). It is composed only when the
// renderer asks for the picture's pixels, which one that holds the frame leaves unasked under
// an opaque cover. The pass must not outlive the renderer.
class ScenePass final : private PixelSource {
 public:
  explicit ScenePass(Renderer& renderer) : renderer(renderer) {}
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  // Once a frame: the picture may be composed at the frame's end, from what this call gathered.
  void Draw();
  void Draw(const Camera& camera);

  struct Stats {
    int renderers = 0;
    int drawCalls = 0;
  };
  const Stats& LastStats() const { return stats; }

 private:
  // The camera's gathered renderers, composed into the raster.
  std::span<const uint8_t> Pixels() override;

  Renderer& renderer;
  const Camera* composing = nullptr;  // the camera of the picture drawn last
  SceneRaster raster;
  TextureId picture = NoTexture;
  int pictureWidth = 0;
  int pictureHeight = 0;
  SceneComposition composition;
  Stats stats;
};

}  // namespace Engine
