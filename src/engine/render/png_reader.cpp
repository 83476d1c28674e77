#include "engine/render/png_reader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace Engine {

PngReadResult ReadPng(const std::string& path) {
  PngReadResult result;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    result.error = "could not read " + path + " (" + IMG_GetError() + ")";
    return result;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!converted) {
    result.error = "could not convert " + path;
    return result;
  }
  result.image.width = converted->w;
  result.image.height = converted->h;
  result.image.rgba.resize(static_cast<size_t>(converted->w) * static_cast<size_t>(converted->h) * 4);
  SDL_LockSurface(converted);
  for (int row = 0; row < converted->h; ++row)
    std::copy_n(static_cast<const uint8_t*>(converted->pixels) + row * converted->pitch, converted->w * 4,
                result.image.rgba.begin() + static_cast<ptrdiff_t>(row) * converted->w * 4);
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  result.ok = true;
  return result;
}

}  // namespace Engine
