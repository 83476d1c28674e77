#pragma once

#include <cstdint>

namespace Engine {

// A texture of the renderer; 0 is none (drawing plain colour). Kept apart so that the UI's
// headers can name textures without the drawing interface.
using TextureId = uint32_t;
inline constexpr TextureId NoTexture = 0;

}  // namespace Engine
