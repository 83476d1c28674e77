/*
 * Fits a sprite into a rectangle by one uniform scale and adds it to the mesh as a single centred
 * quad.
 */
#include "ui/kit/fitted_illustration.h"

#include <algorithm>

#include "engine/render/sprite_mesh.h"
#include "engine/ui/graphic.h"

namespace QuarnHalvane::UI {

void DrawFittedIllustration(Engine::UI::VertexHelper& vertices, Engine::Rect rect, const Engine::Sprite& picture,
                            Engine::Color color) {
  const float width = picture.rect.width;
  const float height = picture.rect.height;
  // The negated tests also return for a NaN size, before the divisions below.
  if (!(width > 0) || !(height > 0)) return;
  // The smaller ratio keeps both sides inside: 200 × 100 in 100 × 100 scales by 0.5 to 100 × 50.
  const float scale = std::min(rect.width / width, rect.height / height);
  const Engine::Vector2 size{width * scale, height * scale};
  const Engine::Vector2 centre = rect.Center();
  vertices.AddQuad({centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}, picture.OuterUv(), color);
}

}  // namespace QuarnHalvane::UI
