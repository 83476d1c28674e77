#pragma once

#include "engine/math/math_types.h"

namespace Engine {
struct Sprite;
}
namespace Engine::UI {
class VertexHelper;
}

namespace QuarnHalvane::UI {

// One quad of the picture, as large as fits in the rectangle with its aspect kept and centred
// there, its four corners in the colour. A picture without pixels draws nothing.
void DrawFittedIllustration(Engine::UI::VertexHelper& vertices, Engine::Rect rect, const Engine::Sprite& picture,
                            Engine::Color color);

}  // namespace QuarnHalvane::UI
