#pragma once

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

// What SDL_RenderCopy does for an unscaled, blended and untinted copy of a texture of SDL's
// RGBA32 or ARGB8888 onto `screen`, the RGB888 surface a software renderer of the library
// version proven here draws on, with its bytes, the screen's unused top byte too. SDL's
// generic blitters take several times as long. `pixels` (rows `pitch` bytes apart) are the
// texture's texels where the caller holds them; without them only a streaming texture, whose
// lock hands out SDL's own pixels, is copied. False, having drawn nothing, for anything else
// (a texture as the target, a scale, a tint, another format): SDL is to copy it then.
bool CopyLikeSdl(SDL_Renderer* renderer, SDL_Surface* screen, SDL_Texture* texture, const void* pixels, int pitch,
                 const SDL_Rect* source, const SDL_Rect& destination);

}  // namespace Engine
