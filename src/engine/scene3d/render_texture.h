#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene3d/scene_pass.h"
#include "engine/scene3d/scene_raster.h"

namespace Engine {

class Camera;

// A picture a camera draws into instead of the screen (Camera::SetTargetTexture): the scene on
// the camera's layers over its background colour, composed on the CPU. The owner shows the
// pixels where it likes; a render happens only when asked, so a still view costs nothing.
class RenderTexture {
 public:
  RenderTexture(std::string name, int width, int height);
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  const std::string& Name() const { return name; }
  int Width() const { return width; }
  int Height() const { return height; }

  // Draws the scene as the camera sees it; false (and the picture kept) when the camera does
  // not draw into this texture.
  bool Render(const Camera& camera);
  // RGBA, rows from the top; transparent until the first render.
  const std::vector<uint8_t>& Pixels() const { return raster.Pixels(); }
  // Grows with every render.
  uint64_t Revision() const { return revision; }
  // The renderers the last render drew.
  int LastRenderers() const { return lastRenderers; }

 private:
  std::string name;
  int width;
  int height;
  SceneRaster raster;
  SceneComposition composition;
  uint64_t revision = 0;
  int lastRenderers = 0;
};

}  // namespace Engine
