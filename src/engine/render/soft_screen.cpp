#include "engine/render/soft_screen.h"

#include <SDL.h>

namespace Engine {

bool SdlArithmeticKnown() {
  static const bool known = [] {
    SDL_version version{};
    SDL_GetVersion(&version);
    return version.major == 2 && version.minor == 26 && version.patch == 5;
  }();
  return known;
}

bool SoftScreenUsable(SDL_Renderer* renderer, SDL_Surface* screen) {
  if (!renderer || !screen || !screen->format || !SdlArithmeticKnown()) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) return false;
  return screen->format->format == SDL_PIXELFORMAT_RGB888 && screen->format->BytesPerPixel == 4 &&
         !SDL_MUSTLOCK(screen) && screen->w < kLargestSoftScreen && screen->h < kLargestSoftScreen;
}

}  // namespace Engine
