#include "engine/render/surface.h"

#include <SDL.h>
#include <SDL_image.h>

namespace Engine {

struct Surface::Parts {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~Parts() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

SurfaceCreateResult Surface::Create(int width, int height) {
  if (width <= 0 || height <= 0) return SurfaceCreateResult{false, "a surface needs a positive size", nullptr};
  auto parts = std::make_unique<Parts>();
  parts->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!parts->surface) return SurfaceCreateResult{false, std::string("no surface (") + SDL_GetError() + ")", nullptr};
  parts->renderer = SDL_CreateSoftwareRenderer(parts->surface);
  if (!parts->renderer)
    return SurfaceCreateResult{false, std::string("no software renderer (") + SDL_GetError() + ")", nullptr};
  return SurfaceCreateResult{true, {}, std::unique_ptr<Surface>(new Surface(std::move(parts)))};
}

Surface::Surface(std::unique_ptr<Parts> parts) : parts(std::move(parts)) {}

Surface::~Surface() = default;

int Surface::Width() const { return parts->surface->w; }

int Surface::Height() const { return parts->surface->h; }

void Surface::Clear(Color color) {
  SDL_SetRenderDrawColor(parts->renderer, color.r, color.g, color.b, color.a);
  SDL_RenderClear(parts->renderer);
}

Color Surface::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return Color{0, 0, 0, 0};
  SDL_RenderFlush(parts->renderer);
  const auto* row = static_cast<const uint8_t*>(parts->surface->pixels) + y * parts->surface->pitch;
  Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
  Color color;
  SDL_GetRGBA(pixel, parts->surface->format, &color.r, &color.g, &color.b, &color.a);
  return color;
}

PngWriteResult Surface::SavePng(const std::string& path) {
  SDL_RenderFlush(parts->renderer);  // drawing is batched until flushed
  if (IMG_SavePNG(parts->surface, path.c_str()) != 0)
    return PngWriteResult{false, "could not write " + path + " (" + IMG_GetError() + ")"};
  return PngWriteResult{true, {}};
}

}  // namespace Engine
