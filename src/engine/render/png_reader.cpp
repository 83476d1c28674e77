#include "engine/render/png_reader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/io/file_system.h"

namespace Engine {

PngReadResult ReadPng(const std::string& path) {
  // Through the file primitives, so that a FIFO or a device in a picture's place is refused
  // rather than waited on or read without end.
  const FileReadResult bytes = FileSystem::ReadFile(path);
  if (!bytes.ok) {
    PngReadResult result;
    result.error = "could not read " + path + " (" + bytes.error + ")";
    return result;
  }
  return DecodePng(bytes.bytes, path);
}

PngReadResult DecodePng(std::string_view bytes, const std::string& name) {
  PngReadResult result;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = source ? IMG_Load_RW(source, 1) : nullptr;
  if (!loaded) {
    result.error = "could not read " + name + " (" + IMG_GetError() + ")";
    return result;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!converted) {
    result.error = "could not convert " + name;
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
