/*
 * Clears a CPU raster to the camera's background, collects the renderers for that camera and draws
 * them over it.
 */
#include "engine/scene3d/render_texture.h"

#include <algorithm>
#include <utility>

#include "engine/scene3d/camera.h"

namespace Engine {

RenderTexture::RenderTexture(std::string textureName, int pictureWidth, int pictureHeight)
    : name(std::move(textureName)), width(std::max(0, pictureWidth)), height(std::max(0, pictureHeight)) {
  raster.Begin(width, height);
}

bool RenderTexture::Render(const Camera& camera) {
  if (camera.TargetTexture().get() != this) return false;
  raster.Begin(width, height, camera.BackgroundColor());
  lastRenderers = composition.Collect(camera);
  // With nothing collected, the background alone is the new picture and still counts as a
  // revision.
  if (lastRenderers > 0) composition.Draw(camera, raster);
  ++revision;
  return true;
}

}  // namespace Engine
